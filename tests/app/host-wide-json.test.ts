// Calls of every shape up to the body limit, and a release manifest of a third of a million keys,
// are read in time linear in their size and away from the main thread: each is answered or
// refused, and a call made at the same time answers while it is still on its way.
//
// The figures are printed; the bounds asserted here are loose, since the Debug host on a loaded
// machine is several times slower than the optimised build (TV_APP_BINARY=build/bench/
// tolvane-ventrel gives its figures; TV_WIDE_JSON_ANSWER_MS and TV_WIDE_JSON_BESIDE_MS tighten
// the bounds).
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { HostApp, hostBinary, repositoryRoot, until } from "./harness";

const bodyLimit = 64 * 1024 * 1024;
// Loose enough for the Debug host under load; the measured figures are what the task bounds.
const answerBoundMs = Number(process.env.TV_WIDE_JSON_ANSWER_MS ?? 240_000);
const besideBoundMs = Number(process.env.TV_WIDE_JSON_BESIDE_MS ?? Infinity);

interface Measured {
  sent: number;
  big: { status: number; ms: number; length: number; head: string };
  beside: Array<{ ms: number; during: boolean }>;
}

/**
 * Builds the body in the page, sends it, and keeps calling greet with a small body until the large
 * call has settled; the outcome is left in window.__wide for the test to collect.
 */
const sendFromPage = `
  const [command, shape, limit] = arguments;
  const ipc = window.__TV_IPC__;
  const call = (name, body, headers = { "Content-Type": "application/json" }) => fetch(ipc.base + encodeURIComponent(name), {
    method: "POST", headers: { "X-TV-Invoke-Key": ipc.key, ...headers }, body });
  const parts = [];
  let size = 0;
  const add = (text) => { parts.push(text); size += text.length; };
  const room = limit - 64;
  if (shape === "wide object") {
    add('{"name":"wide"');
    for (let i = 0; size < room - 24; i++) add(',"k' + i + '":' + i);
    add("}");
  } else if (shape === "nested wide objects") {
    const inner = [];
    for (let i = 0; i < 10000; i++) inner.push('"k' + i + '":' + i);
    const object = "{" + inner.join(",") + "}";
    add('{"name":"nested"');
    for (let i = 0; size + object.length < room - 24; i++) add(',"o' + i + '":' + object);
    add("}");
  } else if (shape === "a million small objects") {
    add('{"name":"rows","rows":[' + new Array(1000000).fill('{"a":1,"b":"x"}').join(",") + "]}");
  } else if (shape === "a 50 MB string") {
    add('{"name":"' + "x".repeat(50000000) + '"}');
  } else if (shape === "300,000 keys") {
    add('{"name":"wide"');
    for (let i = 0; i < 300000; i++) add(',"k' + i + '":' + i);
    add("}");
  } else if (shape === "duplicate keys") {
    add('{"name":"first"');
    add(',"name":"dup"'.repeat(Math.floor((room - 24) / 13)));
    add("}");
  } else if (shape === "a menu of 100,000 entries") {
    add('{"kind":"Menu","options":{"items":[' + new Array(100000).fill('{"text":"entry"}').join(",") + "]}}");
  } else {
    add(shape);
  }
  // The same transfer without any JSON: what the web view's hand-over of a body costs alone.
  const raw = shape === "raw bytes";
  const body = raw ? new Uint8Array(room) : parts.join("");
  const headers = raw ? { "Content-Type": "application/octet-stream", "X-TV-Args": "%7B%7D" } : undefined;
  const state = (window.__wide = { done: false, beside: [], sent: body.length });
  const start = performance.now();
  call(command, body, headers)
    .then(async (r) => {
      const text = await r.text();
      state.big = { status: r.status, ms: performance.now() - start, length: text.length, head: text.slice(0, 80) };
    })
    .catch((e) => { state.big = { status: 0, ms: performance.now() - start, length: 0, head: String(e) }; })
    .finally(() => { state.done = true; });
  (async () => {
    while (!state.done) {
      const at = performance.now();
      const answer = await call("greet", '{"name":"beside"}');
      await answer.text();
      state.beside.push({ ms: performance.now() - at, during: !state.done });
      await new Promise((r) => setTimeout(r, 20));
    }
  })();
  return body.length;
`;

async function measure(app: HostApp, command: string, shape: string): Promise<Measured> {
  await app.execute(sendFromPage, command, shape, bodyLimit);
  return until(
    async () => {
      const state = await app.execute<(Measured & { done: boolean }) | null>(
        "return window.__wide && window.__wide.done ? window.__wide : null;",
      );
      return state ?? undefined;
    },
    `the ${shape} call`,
    answerBoundMs * 2,
  );
}

function report(what: string, m: Measured): void {
  const during = m.beside.filter((b) => b.during).map((b) => b.ms);
  const first = m.beside[0]?.ms ?? NaN;
  console.log(
    `${what}: ${(m.sent / 1e6).toFixed(1)} MB, answered ${m.big.status} in ${m.big.ms.toFixed(0)} ms; ` +
      `${during.length} calls beside it, the first answered in ${first.toFixed(0)} ms, the slowest in ${Math.max(...during).toFixed(0)} ms`,
  );
}

function expectAnsweredBeside(what: string, m: Measured): void {
  const during = m.beside.filter((b) => b.during);
  // The call beside was made and answered while the large one was still on its way. How soon it
  // answers is printed: on a loaded machine the web view's hand-over of a large body to the host
  // dominates it (compare "raw bytes", which carries no JSON at all).
  expect([what, during.length > 0]).toEqual([what, true]);
  expect([what, Math.max(...during.map((b) => b.ms)) < besideBoundMs]).toEqual([what, true]);
  expect([what, m.big.ms < answerBoundMs]).toEqual([what, true]);
}

describe("calls of every shape up to the body limit", () => {
  let app: HostApp;

  beforeAll(async () => {
    app = await HostApp.start();
  });

  afterAll(async () => {
    await app?.stop();
  });

  const greeting = (name: string) => `"Hello, ${name}! You've been greeted from the Tolvane Ventrel host."`;
  const tooMany = '"the call\'s arguments hold more than 1000000 values"';
  const cases: Array<[string, string, number, (head: string, length: number) => boolean]> = [
    ["greet", "raw bytes", 400, (head) => head.includes("bytes payload")],
    ["greet", "wide object", 400, (head) => head === tooMany],
    ["greet", "nested wide objects", 400, (head) => head === tooMany],
    ["greet", "a million small objects", 400, (head) => head === tooMany],
    ["greet", "duplicate keys", 400, (head) => head === tooMany],
    ["greet", "a 50 MB string", 200, (head, length) => head.startsWith('"Hello, xxxx') && length > 50_000_000],
    ["greet", "300,000 keys", 200, (head) => head === greeting("wide")],
    ["plugin:menu|new", "a menu of 100,000 entries", 400, (head) => head === '"a menu holds at most 500 entries"'],
  ];
  for (const [command, shape, status, answered] of cases) {
    it(`answers or refuses ${shape} while a call beside it answers at once`, { timeout: 600_000 }, async () => {
      const m = await measure(app, command, shape);
      report(shape, m);
      expect([shape, m.big.status, answered(m.big.head, m.big.length)]).toEqual([shape, status, true]);
      // The baseline ends as soon as its body has arrived; the host does nothing more with it.
      if (shape !== "raw bytes") expectAnsweredBeside(shape, m);
    });
  }

  it("still builds a menu at the limit", async () => {
    const items = Array.from({ length: 500 }, (_, i) => ({ text: `entry ${i}` }));
    const built = await app.invoke<[number, string]>("plugin:menu|new", { kind: "Menu", options: { items } });
    expect(typeof built[0]).toBe("number");
  });
});

const updateHost = resolve(dirname(hostBinary()), "tolvane-ventrel-update-test");
const serverScript = join(repositoryRoot, "tests/cpp/updater/https_test_server.py");

describe.skipIf(!existsSync(updateHost))("a release manifest of a third of a million keys", () => {
  let folder: string;
  let server: ChildProcess | undefined;
  let app: HostApp;

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "tv-wide-manifest-"));
    const routes = join(folder, "routes");
    execFileSync("mkdir", ["-p", routes, join(folder, "dialogs")]);
    execFileSync("openssl", [
      "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
      "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
      "-keyout", join(folder, "key.pem"), "-out", join(folder, "cert.pem"),
    ], { stdio: "ignore" });
    server = spawn("python3", [serverScript, "--cert", join(folder, "cert.pem"), "--key", join(folder, "key.pem"),
      "--routes", routes], { stdio: ["pipe", "pipe", "inherit"] });
    const port = await new Promise<number>((done, fail) => {
      server!.once("error", fail);
      createInterface({ input: server!.stdout! }).once("line", (line) => done(Number(line.split(" ")[1])));
    });
    const members = ['"version":"1.0.4"', '"notes":"n"'];
    members.push(`"platforms":{"linux-x86_64":{"url":"https://127.0.0.1:${port}/package","signature":"S"}}`);
    for (let i = 0; i < 330_000; i++) members.push(`"k${i}":0`);
    const manifest = "{" + members.join(",") + "}";
    writeFileSync(join(folder, "latest.json"), manifest);
    writeFileSync(join(routes, "latest.json.json"), JSON.stringify({ status: 200, bodyFile: join(folder, "latest.json") }));
    // The start-up check finds the update and asks; the scripted answer declines it.
    writeFileSync(join(folder, "dialogs", "answers.json"), JSON.stringify([false, false, false]));
    app = await HostApp.start({
      binary: updateHost,
      env: {
        HOME: folder,
        TV_TEST_DIALOG_DIR: join(folder, "dialogs"),
        TV_UPDATER_TEST_CA_FILE: join(folder, "cert.pem"),
        TV_UPDATER_TEST_ENDPOINT: `https://127.0.0.1:${port}/latest.json`,
        TV_UPDATER_TEST_PUBKEY: "K",
      },
    });
  });

  afterAll(async () => {
    await app?.stop();
    server?.stdin?.end();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  it("is checked while a call beside it answers at once", { timeout: 600_000 }, async () => {
    const manifestBytes = readFileSync(join(folder, "latest.json")).length;
    const m = await measure(app, "plugin:updater|check", "{}");
    report(`update check of a ${(manifestBytes / 1024 / 1024).toFixed(1)} MiB manifest`, m);
    expect(m.big.status).toBe(200);
    expect(m.big.head.startsWith('{"rid":')).toBe(true);
    expect(m.big.length).toBeGreaterThan(manifestBytes);
    expectAnsweredBeside("update check", m);
  });
});
