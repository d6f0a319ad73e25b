// What a hostile update server sends cannot take the window away, in the real application: the
// test-only host tolvane-ventrel-update-test (built with the tests, tests/hosts) checks for an
// update at its start against a local HTTPS server.
// - Release notes of 200,000 lines (a 2.2 MB manifest, under the manifest cap): the start-up
//   question shows them bounded, and the window answers while it is open.
// - A package sent one byte per TLS record: calls beside the download answer while it runs, and
//   the page hears a few progress messages whose lengths add up to the package size.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { randomBytes } from "node:crypto";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hostBinary, until, useHostPerTest, type HostApp } from "./harness";
import { UpdateServer } from "./harness/updateServer";

const updateHost = resolve(dirname(hostBinary()), "tolvane-ventrel-update-test");
const question = "バージョン1.0.4へのアップデートが利用可能です！\n\nリリースノート: ";

describe.skipIf(!existsSync(updateHost))("a hostile update server and the running application", () => {
  let folder: string;
  let server: UpdateServer | undefined;
  let app: HostApp | undefined;
  let notesManifest: string;
  const startApp = useHostPerTest();

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "tv-update-hostile-"));
    server = await UpdateServer.start(folder);
    const notes = Array.from({ length: 200_000 }, (_, i) => `fix ${String(i).padStart(6, "0")}`).join("\n");
    notesManifest = JSON.stringify({
      version: "1.0.4",
      notes,
      platforms: { "linux-x86_64": { url: server.url("package"), signature: "not read before the user agrees" } },
    });
    expect(notesManifest.length).toBeGreaterThan(2_200_000);
  });

  afterAll(() => {
    server?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  function start(env: Record<string, string> = {}): Promise<HostApp> {
    return startApp({ binary: updateHost, env: { ...server!.hostEnvironment(), ...env } });
  }

  function scriptedDialogs(name: string, answers: unknown[]): string {
    const dialogs = join(folder, name);
    mkdirSync(dialogs, { recursive: true });
    writeFileSync(join(dialogs, "answers.json"), JSON.stringify(answers));
    return dialogs;
  }

  it("asks about 200,000 lines of notes with a bounded text", async () => {
    server!.serve("latest.json", { status: 200, body: notesManifest });
    const dialogs = scriptedDialogs("dialogs-bounded", [false]);
    app = await start({ TV_TEST_DIALOG_DIR: dialogs });
    const log = join(dialogs, "log.jsonl");
    const asked = await until(() => existsSync(log) && readFileSync(log, "utf8").includes("\n"), "the question");
    expect(asked).toBe(true);
    const [entry] = readFileSync(log, "utf8").trim().split("\n").map((line) => JSON.parse(line) as { title: string; message: string });
    expect(entry.title).toBe("アップデート可能");
    expect(entry.message.startsWith(`${question}fix 000000\nfix 000001\n`)).toBe(true);
    expect(entry.message.endsWith("…")).toBe(true);
    expect(entry.message.split("\n").length).toBeLessThanOrEqual(100);
    expect([...entry.message].length).toBeLessThanOrEqual(10_001);
  });

  it("shows the question about 200,000 lines of notes in a real dialog and answers calls while it is open", async () => {
    server!.serve("latest.json", { status: 200, body: notesManifest });
    app = await start();
    const xdotool = (...args: string[]) => spawnSync("xdotool", args, { env: app!.environment, encoding: "utf8" }).stdout.trim();
    const dialog = await until(() => xdotool("search", "--onlyvisible", "--name", "^アップデート可能$").split("\n").find(Boolean), "the question dialog", 60_000);

    expect(await app.execute<number>("return 6 * 7;")).toBe(42);
    expect(await app.invoke("greet", { name: "x" })).toContain("Hello, x!");
    expect(xdotool("search", "--onlyvisible", "--name", "^アップデート可能$").split("\n")).toContain(dialog);

    // Closing it declines: nothing is downloaded.
    xdotool("windowfocus", "--sync", dialog);
    xdotool("key", "--window", dialog, "Escape");
    await until(() => !xdotool("search", "--onlyvisible", "--name", "^アップデート可能$"), "the dialog to close");
    await app.settled();
    expect(server!.requests().map((r) => r.path)).not.toContain("/package");
  });

  it("answers calls beside a download sent in one-byte records, whose progress comes in a few messages", async () => {
    const size = 128 * 1024;
    const packageFile = join(folder, "package.bin");
    writeFileSync(packageFile, randomBytes(size));
    server!.serve("latest.json", {
      status: 200,
      body: JSON.stringify({
        version: "1.0.4",
        platforms: { "linux-x86_64": { url: server!.url("package"), signature: server!.signature(packageFile) } },
      }),
    });
    // One-byte records until the test has made its calls beside and a quarter has come; the rest then comes at once.
    const callsMade = join(folder, "calls-made");
    server!.serve("package", { status: 200, bodyFile: packageFile, trickle: { bytes: 1, seconds: 0, until: callsMade } });
    // The start-up question gets no answer, which declines it; the test downloads by itself.
    app = await start({ TV_TEST_DIALOG_DIR: scriptedDialogs("dialogs-download", []) });

    const update = await app.invoke<{ rid: number; available: boolean }>("plugin:updater|check");
    expect(update.available).toBe(true);
    await app.execute(
      `const [rid] = arguments;
      const ipc = window.__TV_IPC__;
      window.__progress = [];
      const id = ipc.nextChannelId++;
      ipc.channels.set(id, (message) => window.__progress.push(message));
      window.__download = undefined;
      ipc.invoke("plugin:updater|download", { onEvent: { __channel__: id }, rid }).then(
        () => { window.__download = "downloaded"; }, (error) => { window.__download = String(error); });`,
      update.rid,
    );
    const finished = () => app!.execute<boolean>("return window.__progress.some((m) => m.event === 'Finished');");
    await until(() => app!.execute<boolean>("return window.__progress.some((m) => m.event === 'Progress');"), "the first progress");

    // Calls beside the download answer while the server is still sending.
    expect(await app.invoke("greet", { name: "beside" })).toContain("Hello, beside!");
    expect(await app.execute<number>("return 6 * 7;")).toBe(42);
    expect(await finished()).toBe(false);
    // A quarter of the package in one-byte records: thousands of pieces for the host to fold.
    const received = () =>
      app!.execute<number>("return window.__progress.reduce((sum, m) => sum + (m.data?.chunkLength ?? 0), 0);");
    await until(() => received().then((bytes) => bytes >= size / 4), "a quarter of the package", 200_000);
    writeFileSync(callsMade, "");

    await until(finished, "the download to end");
    expect(await until(() => app!.execute<string | undefined>("return window.__download;"), "the download's answer")).toBe("downloaded");
    const messages = await app.execute<Array<{ event: string; data?: { chunkLength?: number; contentLength?: number } }>>(
      "return window.__progress;",
    );
    expect(messages[0]).toEqual({ event: "Started", data: { contentLength: size } });
    expect(messages.at(-1)).toEqual({ event: "Finished" });
    const progress = messages.slice(1, -1);
    expect(new Set(progress.map((m) => m.event))).toEqual(new Set(["Progress"]));
    expect(progress.reduce((sum, m) => sum + m.data!.chunkLength!, 0)).toBe(size);
    // One message per record would be at least 32,768; a few a second for as long as that quarter
    // takes stay far below.
    expect(progress.length).toBeLessThan(size / 100);
  }, 280_000);
});
