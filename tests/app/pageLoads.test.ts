// What a page makes ends with that page, in the running application: a download the page started
// goes on after a reload, but none of its progress messages reaches the new page, not even on a
// channel of the same number in the new page's menus; and the menus a page leaves behind are
// released with it. The test-only host tolvane-ventrel-page-test (built with the
// tests, tests/hosts) takes a local HTTPS server and a test key for its updater from its
// environment and tells the size of its resource table.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hostBinary, repositoryRoot, until, useHostApp, type StartOptions } from "./harness";

const pageTestHost = resolve(dirname(hostBinary()), "tolvane-ventrel-page-test");
const serverScript = join(repositoryRoot, "tests/cpp/updater/https_test_server.py");
const json = { "Content-Type": "application/json" };

function startServer(folder: string, routes: string): Promise<{ server: ChildProcess; port: number }> {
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

describe.skipIf(!existsSync(pageTestHost))("page loads in the running application", () => {
  let folder: string;
  let routes: string;
  let server: ChildProcess | undefined;
  let hostOptions: StartOptions;
  // Opens the second part of the package download.
  let gate: string;
  let packageLength = 0;

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "tv-page-loads-"));
    routes = join(folder, "routes");
    gate = join(folder, "send-the-rest");
    execFileSync("mkdir", ["-p", routes, join(folder, "dialogs")]);
    let port: number;
    ({ server, port } = await startServer(folder, routes));

    // A signed package that is no installer: `install` refuses it once `download` has kept it,
    // and says it has not been downloaded before that.
    const packageFile = join(folder, "package.bin");
    writeFileSync(packageFile, "a signed package that is not an installer\n");
    packageLength = readFileSync(packageFile).length;
    execFileSync("minisign", ["-G", "-W", "-f", "-p", join(folder, "k.pub"), "-s", join(folder, "k.sec")], { stdio: "ignore" });
    execFileSync("minisign", ["-S", "-s", join(folder, "k.sec"), "-m", packageFile, "-x", `${packageFile}.minisig`], { stdio: "ignore" });
    const b64 = (file: string) => readFileSync(file).toString("base64");
    const manifest = {
      version: "1.0.4",
      platforms: { "linux-x86_64": { url: `https://127.0.0.1:${port}/package`, signature: b64(`${packageFile}.minisig`) } },
    };
    writeFileSync(join(routes, "latest.json.json"), JSON.stringify({ status: 200, body: JSON.stringify(manifest) }));
    // Four bytes at once, the rest one by one after the gate opens.
    writeFileSync(join(routes, "package.json"), JSON.stringify({
      status: 200, bodyFile: packageFile, trickle: { first: 4, gate, bytes: 1, seconds: 0.02 },
    }));

    // Every page asks about the update at its start; no scripted answer declines it.
    hostOptions = {
      binary: pageTestHost,
      env: {
        TV_TEST_DIALOG_DIR: join(folder, "dialogs"),
        TV_UPDATER_TEST_CA_FILE: join(folder, "cert.pem"),
        TV_UPDATER_TEST_ENDPOINT: `https://127.0.0.1:${port}/latest.json`,
        TV_UPDATER_TEST_PUBKEY: b64(join(folder, "k.pub")),
      },
    };
  });

  afterAll(() => {
    server?.stdin?.end();
    rmSync(folder, { recursive: true, force: true });
  });

  const app = useHostApp(() => hostOptions);

  async function reload(): Promise<void> {
    await app.execute("window.__oldPage = true; setTimeout(() => location.reload(), 0);");
    await until(async () => {
      try {
        return await app.execute<boolean>("return window.__oldPage === undefined && !!window.__TV_IPC__;");
      } catch {
        return false;
      }
    }, "the reloaded page");
    await app.waitForPage();
  }

  /** Starts `plugin:updater|download` from the page with a channel that keeps its messages in window.__progress. */
  async function startDownload(rid: number): Promise<number> {
    return app.session.executeAsync<number>(
      `const [rid, done] = arguments;
      const ipc = window.__TV_IPC__;
      window.__progress = [];
      const id = ipc.nextChannelId++;
      ipc.channels.set(id, (message) => window.__progress.push(message));
      window.__download = ipc.invoke("plugin:updater|download", { onEvent: { __channel__: id }, rid }).then(
        () => "downloaded", (error) => String(error));
      done(id);`,
      [rid],
    );
  }

  const resourceCount = () => app.invoke<number>("__tv_test_resource_count");

  it("delivers no message of the old page's download to the reloaded page, whose menus share its channel numbers", async () => {
    const update = await app.invoke<{ rid: number; available: boolean }>("plugin:updater|check");
    expect(update.available).toBe(true);
    const progressChannel = await startDownload(update.rid);
    // The old page hears its own download while it lives.
    await until(() => app.execute<boolean>("return window.__progress.some((m) => m.event === 'Progress');"), "the first progress");
    expect(await app.execute("return window.__progress[0];")).toEqual({ event: "Started", data: { contentLength: packageLength } });

    await reload();
    // The new page hears everything the host shows it, and builds menus whose entries use the
    // old download's channel number and those after it.
    const menus = await app.session.executeAsync<number>(
      `const [first, done] = arguments;
      const ipc = window.__TV_IPC__;
      window.__heard = [];
      window.__actions = [];
      const deliver = ipc.deliver.bind(ipc);
      ipc.deliver = (id, message) => { window.__heard.push([id, message]); deliver(id, message); };
      const channel = (id, text) => { ipc.channels.set(id, () => window.__actions.push(text)); return { __channel__: id }; };
      const built = [];
      for (let menu = 0; menu < 5; menu++) {
        const at = first + menu * 3;
        built.push(ipc.invoke("plugin:menu|new", { kind: "Menu", options: { items: [
          { text: "名前を変更", handler: channel(at, "名前を変更") },
          { text: "標本を削除", handler: channel(at + 1, "標本を削除") },
        ] }, handler: channel(at + 2, "menu") }));
      }
      Promise.all(built).then((answers) => done(answers.length), (error) => done(String(error)));`,
      [progressChannel],
    );
    expect(menus).toBe(5);

    // The download goes on after the reload: once it has kept the whole package (every progress
    // message was sent before that), `install` finds it and refuses it as no installer.
    const install = async () => (await app.call("plugin:updater|install", { body: JSON.stringify({ rid: update.rid }), headers: json })).body;
    expect(await install()).toBe("the update has not been downloaded; call `download` first");
    writeFileSync(gate, "");
    await until(async () => (await install()) === "invalid updater binary format", "the old page's download to end", 60_000);
    await app.settled();
    expect(await app.execute("return [window.__heard, window.__actions];")).toEqual([[], []]);

    // The new page's own download is heard, on its own channel only.
    const ownChannel = await startDownload(update.rid);
    await until(() => app.execute<boolean>("return window.__progress.some((m) => m.event === 'Finished');"), "the new page's download");
    expect(await app.execute("return window.__download;")).toBe("downloaded");
    const heard = await app.execute<Array<[number, { event: string }]>>("return window.__heard;");
    expect(new Set(heard.map(([id]) => id))).toEqual(new Set([ownChannel]));
    const events = heard.map(([, message]) => message.event);
    expect([events[0], events.at(-1), new Set(events.slice(1, -1))]).toEqual(["Started", "Finished", new Set(["Progress"])]);
    expect(await app.execute("return window.__actions;")).toEqual([]);
  });

  // The host's resident memory in MiB.
  const residentMiB = () => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${app.hostPid()}/status`, "utf8"))![1]) / 1024;
  // The passes that handed free memory back to the system, oldest first, as the host logs them.
  const givenBack = (): Array<{ released: boolean }> => {
    const file = join(folder, "dialogs", "memory.jsonl");
    if (!existsSync(file)) return [];
    const text = readFileSync(file, "utf8");
    return text.slice(0, text.lastIndexOf("\n") + 1).split("\n").filter(Boolean).map((line) => JSON.parse(line));
  };

  it("releases the menus a page leaves behind when it is reloaded, and their memory with them", async () => {
    // No update this time, so no page start adds a pending update to the table.
    rmSync(join(routes, "latest.json.json"));
    await reload();
    await app.settled();
    const baseline = await resourceCount();
    const baselineMemory = residentMiB();
    // Built in the page, 100 calls at a time; the test watches the count.
    await app.execute(
      `const ipc = window.__TV_IPC__;
      const channel = () => { const id = ipc.nextChannelId++; ipc.channels.set(id, () => {}); return { __channel__: id }; };
      const items = () => Array.from({ length: 10 }, (_, i) => ({ text: "項目 " + i, handler: channel() }));
      window.__built = 0;
      const batch = () => Promise.all(Array.from({ length: 100 }, () =>
        ipc.invoke("plugin:menu|new", { kind: "Menu", options: { items: items() }, handler: channel() }).then(() => window.__built++)));
      (async () => { for (let round = 0; round < 20; round++) await batch(); })().catch((e) => { window.__built = String(e); });`,
    );
    await until(async () => {
      const built = await app.execute<number | string>("return window.__built;");
      if (typeof built === "string") throw new Error(built);
      return built === 2_000;
    }, "2,000 menus", 90_000);
    expect(await resourceCount()).toBe(baseline + 2_000);
    const passesBefore = givenBack().length;
    await reload();
    // The new page builds the same menus of its own at its start as the old one did.
    await until(async () => (await resourceCount()) === baseline, "the old page's menus to go");
    // Once the page has gone the host hands what malloc keeps free back to the system.
    await until(() => givenBack().slice(passesBefore).some((pass) => pass.released), "a pass that gives memory back");
    // Building them leaves the host about 90 MiB larger (GTK menus or not: malloc keeps what
    // the calls freed); the host gives it back once the page has gone.
    await until(() => residentMiB() < baselineMemory + 40, `the host's memory to come back near ${Math.round(baselineMemory)} MiB`);
  });

  it("gives back the memory of calls with large bodies and answers once the page is gone", { timeout: 600_000 }, async () => {
    rmSync(join(routes, "latest.json.json"), { force: true });
    await reload();
    await app.settled();
    const baselineMemory = residentMiB();
    // Large texts and objects of many small values, each decoded and answered away from the main
    // thread, several at once and round after round, as a busy page sends them.
    await app.execute(
      `const ipc = window.__TV_IPC__;
      window.__large = 0;
      const wide = (round, i) => {
        const args = { name: "wide " + round + " " + i };
        for (let k = 0; k < 150000; k++) args["k" + k] = k;
        return args;
      };
      const batch = (round) => Promise.all(Array.from({ length: 6 }, (_, i) =>
        ipc.invoke("greet", i % 2 ? wide(round, i) : { name: String(round * 10 + i).repeat(1000000) })
          .then(() => window.__large++)));
      (async () => { for (let round = 0; round < 8; round++) await batch(round); })().catch((e) => { window.__large = String(e); });`,
    );
    await until(async () => {
      const answered = await app.execute<number | string>("return window.__large;");
      if (typeof answered === "string") throw new Error(answered);
      return answered === 48;
    }, "48 calls with large bodies", 300_000);
    await reload();
    await app.settled();
    await until(() => residentMiB() < baselineMemory + 40, `the host's memory to come back near ${Math.round(baselineMemory)} MiB`);
  });
});
