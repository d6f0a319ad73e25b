// The whole update road in the real application: at start the page asks the host for an update,
// the (scripted) question is answered "アップデート", the host downloads the package from a
// local HTTPS server, verifies its minisign signature, unpacks it, starts the installer (a small
// script) with the passive-mode parameters and exits with code 0. The test-only host
// tolvane-ventrel-update-test (built with -DTV_DIALOG_TEST_SEAM=ON) takes the server's address,
// certificate and the test's public key from its environment.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { displayEnvironment, hostBinary, repositoryRoot } from "./harness";

const updateHost = resolve(dirname(hostBinary()), "tolvane-ventrel-update-test");
const serverScript = join(repositoryRoot, "tests/cpp/updater/https_test_server.py");

function startServer(folder: string): Promise<{ server: ChildProcess; port: number }> {
  const routes = join(folder, "routes");
  execFileSync("mkdir", ["-p", routes]);
  execFileSync("openssl", [
    "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
    "-keyout", join(folder, "key.pem"), "-out", join(folder, "cert.pem"),
  ], { stdio: "ignore" });
  const server = spawn("python3", [serverScript, "--cert", join(folder, "cert.pem"), "--key", join(folder, "key.pem"),
    "--routes", routes], { stdio: ["pipe", "pipe", "inherit"] });
  return new Promise((done, fail) => {
    server.once("error", fail);
    createInterface({ input: server.stdout! }).once("line", (line) => done({ server, port: Number(line.split(" ")[1]) }));
  });
}

function waitForExit(child: ChildProcess): Promise<number | null> {
  return new Promise((done) => child.once("exit", (code) => done(code)));
}

describe.skipIf(!existsSync(updateHost))("the update road in the running application", () => {
  let folder: string;
  let server: ChildProcess | undefined;
  let port = 0;

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "tv-update-road-"));
    ({ server, port } = await startServer(folder));
  });

  afterAll(() => {
    server?.stdin?.end();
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

    execFileSync("minisign", ["-G", "-W", "-f", "-p", join(folder, "k.pub"), "-s", join(folder, "k.sec")], { stdio: "ignore" });
    execFileSync("minisign", ["-S", "-s", join(folder, "k.sec"), "-m", zip, "-x", `${zip}.minisig`, "-t", "update 1.0.4"], {
      stdio: "ignore",
    });
    const b64 = (file: string) => readFileSync(file).toString("base64");
    const manifest = {
      version: "1.0.4",
      notes: "Faster charts",
      pub_date: "2025-01-31T09:00:00Z",
      platforms: { "linux-x86_64": { url: `https://127.0.0.1:${port}/package`, signature: b64(`${zip}.minisig`) } },
    };
    const routes = join(folder, "routes");
    writeFileSync(join(routes, "latest.json.json"), JSON.stringify({ status: 200, body: JSON.stringify(manifest) }));
    writeFileSync(join(routes, "package.json"), JSON.stringify({ status: 200, bodyFile: zip }));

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
        TV_UPDATER_TEST_CA_FILE: join(folder, "cert.pem"),
        TV_UPDATER_TEST_ENDPOINT: `https://127.0.0.1:${port}/latest.json`,
        TV_UPDATER_TEST_PUBKEY: b64(join(folder, "k.pub")),
      },
    });
    expect(await waitForExit(host)).toBe(0);

    const asked = readFileSync(join(dialogs, "log.jsonl"), "utf8").trim().split("\n").map((line) => JSON.parse(line));
    expect(JSON.stringify(asked)).toContain("バージョン1.0.4へのアップデートが利用可能です！\\n\\nリリースノート: Faster charts");

    const requests = readFileSync(join(routes, "requests.log"), "utf8").trim().split("\n").map((line) => JSON.parse(line));
    expect(requests.map((r) => [r.path, r.headers.Accept])).toEqual([
      ["/latest.json", "application/json"],
      ["/package", "application/octet-stream"],
    ]);

    // The installer runs detached, so it may finish just after the host has gone.
    for (const end = Date.now() + 30_000; !existsSync(marker) && Date.now() < end; ) await new Promise((r) => setTimeout(r, 50));
    expect(readFileSync(marker, "utf8")).toBe("/P\n/R\n/UPDATE\n/ARGS\n");
  });
});
