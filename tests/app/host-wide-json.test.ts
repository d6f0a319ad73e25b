// Calls of every shape up to the body limit, and a release manifest of a third of a million keys,
// are read in time linear in their size and away from the main thread: each is answered or
// refused, and a call made at the same time answers while it is still on its way.
//
// The calls go to a host whose main loop reports every turn it missed (tolvane-ventrel-loop-test),
// so the figures tell the host's own main-thread work from the web view's hand-over of the body
// and the answer between its processes, which no code of ours runs in. The bounds asserted are
// loose, since the Debug host on a loaded machine is several times slower than the optimised
// build (TV_APP_BINARY=build/bench/tolvane-ventrel gives its figures; TV_WIDE_JSON_ANSWER_MS for
// the large call, TV_WIDE_JSON_BESIDE_MS for the half of the calls beside it answered soonest and
// TV_WIDE_JSON_GAP_MS for the host's main loop tighten them).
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
const besideBoundMs = Number(process.env.TV_WIDE_JSON_BESIDE_MS ?? 1_000);
// The longest the host's main loop may miss its turn while a call is under way.
const gapBoundMs = Number(process.env.TV_WIDE_JSON_GAP_MS ?? 2_000);
const probedHost = resolve(dirname(hostBinary()), "tolvane-ventrel-loop-test");

interface Measured {
  sent: number;
  big: { status: number; ms: number; length: number; head: string };
  beside: Array<{ ms: number; during: boolean }>;
  /**
   * When the host reports them: the longest its main loop missed its turn during the call, apart
   * from the turn in which the web view handed the large call's request over (the web view's own
   * work, which ends as the call arrives), and that turn alone.
   */
  longestGapMs?: number;
  handOverGapMs?: number;
  /**
   * When the host reports them: the large call's steps in the host, in ms from its arrival, and
   * the thread its answer was encoded on.
   */
  host?: { read: number; decoded: number; handed: number; encodedOn?: string };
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

// The probed host writes "main loop gap: N ms, ended at T ms" for every turn it missed.
function gaps(errors: string, arrivedAt: number | undefined): { ours: number; handOver: number } {
  const found = { ours: 0, handOver: 0 };
  for (const [, ms, endedAt] of errors.matchAll(/^main loop gap: (\d+) ms, ended at (\d+) ms/gm)) {
    const which = arrivedAt !== undefined && Math.abs(Number(endedAt) - arrivedAt) <= 2 ? "handOver" : "ours";
    found[which] = Math.max(found[which], Number(ms));
  }
  return found;
}

// The probed host writes "call stage: <request> <stage>, <n> bytes, at <t> ms, on <thread>" as
// each call reaches a step; the large call is the one whose body was the largest.
function largeCallSteps(errors: string): (Measured["host"] & { arrivedAt: number }) | undefined {
  const calls = new Map<string, { bytes: number; at: Record<string, number>; on: Record<string, string> }>();
  let largest: { bytes: number; at: Record<string, number>; on: Record<string, string> } | undefined;
  for (const [, request, stage, bytes, at, on] of errors.matchAll(/^call stage: (\S+) (\w+), (\d+) bytes, at (\d+) ms, on (.+)$/gm)) {
    if (stage === "arrived") calls.set(request, { bytes: 0, at: {}, on: {} });
    const call = calls.get(request);
    if (!call || call.at[stage] !== undefined) continue;
    call.at[stage] = Number(at);
    call.on[stage] = on;
    if (stage === "read") call.bytes = Number(bytes);
    if (stage === "read" && (!largest || call.bytes > largest.bytes)) largest = call;
  }
  if (!largest) return undefined;
  const from = (stage: string) => (largest!.at[stage] ?? NaN) - largest!.at.arrived;
  return {
    arrivedAt: largest.at.arrived,
    read: from("read"),
    decoded: from("decoded"),
    handed: from("handed"),
    encodedOn: largest.on.encoded,
  };
}

async function measure(app: HostApp, command: string, shape: string, probed = true): Promise<Measured> {
  const before = app.hostErrors().length;
  await app.execute(sendFromPage, command, shape, bodyLimit);
  const measured = await until(
    async () => {
      const state = await app.execute<(Measured & { done: boolean }) | null>(
        "return window.__wide && window.__wide.done ? window.__wide : null;",
      );
      return state ?? undefined;
    },
    `the ${shape} call`,
    answerBoundMs * 2,
  );
  if (!probed) return measured;
  const errors = app.hostErrors().slice(before);
  const steps = largeCallSteps(errors);
  const missed = gaps(errors, steps?.arrivedAt);
  return { ...measured, longestGapMs: missed.ours, handOverGapMs: missed.handOver, host: steps };
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

function report(what: string, m: Measured): void {
  const during = m.beside.filter((b) => b.during).map((b) => b.ms);
  const first = m.beside[0]?.ms ?? NaN;
  console.log(
    `${what}: ${(m.sent / 1e6).toFixed(1)} MB, answered ${m.big.status} in ${m.big.ms.toFixed(0)} ms; ` +
      `${during.length} calls beside it, the first answered in ${first.toFixed(0)} ms, the slowest in ${Math.max(...during).toFixed(0)} ms, ` +
      `half within ${median(during).toFixed(0)} ms; ` +
      (m.longestGapMs !== undefined
        ? `the host's main loop missed at most ${m.longestGapMs} ms, and ${m.handOverGapMs} ms while the web view handed the request over`
        : "the host's main loop was not watched") +
      (m.host
        ? `; in the host: body read ${m.host.read} ms after its arrival, decoded at ${m.host.decoded} ms, ` +
          `answer handed over at ${m.host.handed} ms (the rest, ${(m.big.ms - m.host.handed).toFixed(0)} ms, is the web view's)`
        : ""),
  );
}

function expectAnsweredBeside(what: string, m: Measured): void {
  const during = m.beside.filter((b) => b.during).map((b) => b.ms);
  // The calls beside were made and answered while the large one was still on its way, most of
  // them at once. The first waits while the web view hands the large request over (its own work,
  // in its processes and in the host's main thread before the call reaches us; compare "raw
  // bytes", which carries no JSON at all), so the bound is on the half answered soonest.
  expect([what, during.length > 0]).toEqual([what, true]);
  expect([what, median(during) < besideBoundMs]).toEqual([what, true]);
  expect([what, m.big.ms < answerBoundMs]).toEqual([what, true]);
  if (m.longestGapMs !== undefined) expect([what, m.longestGapMs < gapBoundMs]).toEqual([what, true]);
}

describe("calls of every shape up to the body limit", () => {
  let app: HostApp;

  beforeAll(async () => {
    app = await HostApp.start({ binary: probedHost });
  });

  afterAll(async () => {
    await app?.stop();
  });

  const greeting = (name: string) => `"Hello, ${name}! You've been greeted from the Tolvane Ventrel host."`;
  const tooMany = '"the call\'s arguments hold more than 1000000 values"';
  const cases: Array<[string, string, number, (head: string, length: number) => boolean]> = [
    ["greet", "raw bytes", 400, (head) => head.startsWith('"invalid args `name` for command `greet`')],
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
      // A large answer is encoded away from the main thread, which only hands it over.
      if (m.big.length > 64 * 1024) expect([shape, m.host?.encodedOn]).toEqual([shape, expect.stringMatching(/^(?!the main thread$).+/)]);
      // The baseline ends as soon as its body has been read; the host does nothing more with it.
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
    const m = await measure(app, "plugin:updater|check", "{}", false);
    report(`update check of a ${(manifestBytes / 1024 / 1024).toFixed(1)} MiB manifest`, m);
    expect(m.big.status).toBe(200);
    expect(m.big.head.startsWith('{"rid":')).toBe(true);
    expect(m.big.length).toBeGreaterThan(manifestBytes);
    expectAnsweredBeside("update check", m);
  });
});
