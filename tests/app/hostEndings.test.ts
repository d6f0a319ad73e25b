// How the running host ends, or does not: a window closed while the updater waits on a silent
// server ends the process with code 0, a restart starts the program anew, and a page whose web
// process keeps ending is left on the window instead of being reloaded in a loop.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hostBinary, until, useHostApp, useHostPerTest, type HostApp } from "./harness";
import { UpdateServer } from "./harness/updateServer";

const updateHost = resolve(dirname(hostBinary()), "tolvane-ventrel-update-test");
// The application gives a page up after three ends within 30 s; this host counts them within the
// period the test sets, since a reload on a busy machine can outlast 30 s.
const reloadHost = resolve(dirname(hostBinary()), "tolvane-ventrel-reload-test");

describe.skipIf(!existsSync(updateHost))("closing the window while the updater works", () => {
  let folder: string;
  let server: UpdateServer;
  let app: HostApp | undefined;
  const startApp = useHostPerTest();

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "tv-closing-"));
    server = await UpdateServer.start(folder);
  });

  afterAll(() => {
    server?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  /** Starts the update host with the scripted question answered `answer`. */
  async function startHost(answer: boolean): Promise<HostApp> {
    const dialogs = mkdtempSync(join(folder, "dialogs-"));
    writeFileSync(join(dialogs, "answers.json"), JSON.stringify([answer]));
    return startApp({ binary: updateHost, env: { ...server.hostEnvironment(), TV_TEST_DIALOG_DIR: dialogs } });
  }

  /**
   * Closes the window once the server holds the request, and answers the host's exit code. The
   * process ends because closing stops the transfer: without the stop, the worker the silent
   * server holds would keep it for the transfer's minute-long stall limit, past this wait. How
   * soon it ends is a benchmark figure (tests/bench/hostEndings.mjs).
   */
  async function closeWhileStalled(path: string): Promise<number | undefined> {
    await until(() => server.stalls().some((stall) => stall.path === path), `the server holding ${path}`, 60_000);
    return app!.closeAndWait(30_000);
  }

  it("ends with code 0 when the window closes during the start-up check", async () => {
    server.serve("latest.json", { status: 200, body: "{}", stall: "answer" });
    app = await startHost(false);
    expect(await closeWhileStalled("/latest.json")).toBe(0);
  });

  it("ends with code 0 when the window closes during the download, and starts no installer", async () => {
    const staging = join(folder, "staging");
    mkdirSync(staging, { recursive: true });
    const marker = join(folder, "installer-ran");
    writeFileSync(join(staging, "install.exe"), `#!/bin/sh\ntouch '${marker}'\n`);
    const zip = join(folder, "update.zip");
    spawnSync("python3", [
      "-c",
      "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], 'w'); z.write(sys.argv[2], 'install.exe'); z.writestr('padding.bin', bytes(200000)); z.close()",
      zip,
      join(staging, "install.exe"),
    ]);
    server.serve("package", { status: 200, bodyFile: zip, stall: "body" });
    server.serve("latest.json", {
      status: 200,
      body: JSON.stringify({
        version: "1.0.4",
        platforms: { "linux-x86_64": { url: server.url("package"), signature: server.signature(zip) } },
      }),
    });
    app = await startHost(true);
    expect(await closeWhileStalled("/package")).toBe(0);
    expect(existsSync(marker)).toBe(false);
  });
});

describe("a page whose web process keeps ending", () => {
  const app = useHostApp({ binary: reloadHost, env: { TV_TEST_PAGE_RELOAD_SECONDS: String(24 * 60 * 60) } });

  const webProcesses = () =>
    spawnSync("pgrep", ["-P", String(app.hostPid()), "-f", "WebKitWebProcess"], { encoding: "utf8" })
      .stdout.split("\n")
      .filter(Boolean);

  function killWebProcesses(): string[] {
    const running = webProcesses();
    expect(running).not.toEqual([]);
    for (const pid of running) process.kill(Number(pid), "SIGKILL");
    return running;
  }

  it("is reloaded twice, then left on the window once it has ended three times", async () => {
    for (let reload = 1; reload <= 2; reload++) {
      const killed = killWebProcesses();
      await until(() => webProcesses().some((pid) => !killed.includes(pid)), `web process of reload ${reload}`);
      // The driver ends its session with the page. The reloaded page is killed only once it runs:
      // WebKit aborts the host when a web process dies before it has told its process id.
      await app.reattach();
      await app.waitForPage();
    }
    // The third end within the day the host counts.
    killWebProcesses();
    await until(() => app.hostErrors().includes("the page is not loaded again"), "the host giving the page up");

    expect(webProcesses()).toEqual([]);
    expect(process.kill(app.hostPid(), 0)).toBe(true);
    expect(app.nativeWindow("Tolvane Ventrel")).toBeDefined();
  });
});

describe("a restart", () => {
  const startApp = useHostPerTest();
  let started: number | undefined;

  afterAll(() => {
    if (started !== undefined) process.kill(started, "SIGTERM");
  });

  /** Processes of the host's own program started for this host: they inherit its work folder. */
  function startedFrom(app: HostApp): number[] {
    const mark = `TV_HARNESS_PID_FILE=${join(app.workFolder, "host-pid")}`;
    const self = realpathSync(hostBinary());
    return readdirSync("/proc")
      .filter((entry) => /^\d+$/.test(entry) && Number(entry) !== app.hostPid())
      .filter((pid) => {
        try {
          return realpathSync(`/proc/${pid}/exe`) === self && readFileSync(`/proc/${pid}/environ`, "utf8").split("\0").includes(mark);
        } catch {
          return false;
        }
      })
      .map(Number);
  }

  it("starts the program anew and ends this one with code 0", async () => {
    const app = await startApp({});
    // The answer may be lost with the window; the process tells what happened.
    await app.invoke("plugin:process|restart").catch(() => undefined);
    expect(await app.exitCode(60_000)).toBe(0);
    started = await until(() => startedFrom(app)[0], "the program started anew", 60_000);
    expect(process.kill(started, 0)).toBe(true);
  });
});
