// The whole update road in the real application: at start the page asks the host for an update,
// the (scripted) question is answered "アップデート", the host downloads the package from a
// local HTTPS server, verifies its minisign signature, unpacks it, starts the installer (a small
// script) with the passive-mode parameters and exits with code 0. The test-only host
// tolvane-ventrel-update-test (built with the tests, tests/hosts) takes the server's address,
// certificate and the test's public key from its environment.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { displayEnvironment, hostBinary, until } from "./harness";
import { UpdateServer } from "./harness/updateServer";

const updateHost = resolve(dirname(hostBinary()), "tolvane-ventrel-update-test");

function waitForExit(child: ChildProcess): Promise<number | null> {
  return new Promise((done) => child.once("exit", (code) => done(code)));
}

describe.skipIf(!existsSync(updateHost))("the update road in the running application", () => {
  let folder: string;
  let server: UpdateServer | undefined;

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "tv-update-road-"));
    server = await UpdateServer.start(folder);
  });

  afterAll(() => {
    server?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  it("checks, asks, downloads, verifies, unpacks, starts the installer in passive mode and exits 0", async () => {
    const marker = join(folder, "installer-ran");
    const staging = join(folder, "package");
    execFileSync("mkdir", ["-p", staging]);
    writeFileSync(join(staging, "install.exe"), `#!/bin/sh\nprintf '%s\\n' "$@" > '${marker}.tmp' && mv '${marker}.tmp' '${marker}'\n`);
    writeFileSync(join(staging, "notes.txt"), "n");
    const zip = join(folder, "update.zip");
    execFileSync("python3", [
      "-c",
      "import sys, zipfile, os; z = zipfile.ZipFile(sys.argv[1], 'w'); [z.write(f, os.path.basename(f)) for f in sys.argv[2:]]; z.close()",
      zip,
      join(staging, "install.exe"),
      join(staging, "notes.txt"),
    ]);

    const manifest = {
      version: "1.0.4",
      notes: "Faster charts",
      pub_date: "2025-01-31T09:00:00Z",
      platforms: { "linux-x86_64": { url: server!.url("package"), signature: server!.signature(zip) } },
    };
    server!.serve("latest.json", { status: 200, body: JSON.stringify(manifest) });
    server!.serve("package", { status: 200, bodyFile: zip });

    const dialogs = join(folder, "dialogs");
    execFileSync("mkdir", ["-p", dialogs]);
    writeFileSync(join(dialogs, "answers.json"), JSON.stringify([true]));

    const host = spawn(updateHost, [], {
      stdio: "ignore",
      env: {
        ...process.env,
        ...(await displayEnvironment()),
        HOME: folder,
        TV_TEST_DIALOG_DIR: dialogs,
        ...server!.hostEnvironment(),
      },
    });
    expect(await waitForExit(host)).toBe(0);

    const asked = readFileSync(join(dialogs, "log.jsonl"), "utf8").trim().split("\n").map((line) => JSON.parse(line));
    expect(JSON.stringify(asked)).toContain("バージョン1.0.4へのアップデートが利用可能です！\\n\\nリリースノート: Faster charts");

    const requests = server!.requests() as Array<{ path: string; headers: Record<string, string> }>;
    expect(requests.map((r) => [r.path, r.headers.Accept])).toEqual([
      ["/latest.json", "application/json"],
      ["/package", "application/octet-stream"],
    ]);

    // The installer runs detached, so it may finish just after the host has gone.
    await until(() => existsSync(marker), "the installer's marker", 30_000);
    expect(readFileSync(marker, "utf8")).toBe("/P\n/R\n/UPDATE\n/ARGS\n");
  });
});
