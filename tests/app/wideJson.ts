// Calls of every shape up to the body limit, sent from the page of a running host while calls
// beside them go on: what the wide-JSON tests check the outcome of (tests/app/hostWideJson.test.ts)
// and the benchmark measures (tests/bench/hostWideJson.mjs).
//
// The calls go to a host whose main loop reports every turn it missed (tolvane-ventrel-loop-test),
// so the figures tell the host's own main-thread work from the web view's hand-over of the body
// and the answer between its processes, which no code of ours runs in.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { HostApp, hostBinary, repositoryRoot, until } from "./harness";

export const bodyLimit = 64 * 1024 * 1024;
export const probedHost = resolve(dirname(hostBinary()), "tolvane-ventrel-loop-test");
export const updateHost = resolve(dirname(hostBinary()), "tolvane-ventrel-update-test");
// A large call is waited for as long as a test may last: it is its outcome that counts.
const callWaitMs = 540_000;

export interface Measured {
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

export async function measure(app: HostApp, command: string, shape: string, probed = true): Promise<Measured> {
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
    callWaitMs,
  );
  if (!probed) return measured;
  const errors = app.hostErrors().slice(before);
  const steps = largeCallSteps(errors);
  const missed = gaps(errors, steps?.arrivedAt);
  return { ...measured, longestGapMs: missed.ours, handOverGapMs: missed.handOver, host: steps };
}

export const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

/** The calls beside the large one that were answered while it was still on its way. */
export const answeredDuring = (m: Measured) => m.beside.filter((b) => b.during).map((b) => b.ms);

export function report(what: string, m: Measured): string {
  const during = answeredDuring(m);
  const first = m.beside[0]?.ms ?? NaN;
  return (
    `${what}: ${(m.sent / 1e6).toFixed(1)} MB, answered ${m.big.status} in ${m.big.ms.toFixed(0)} ms; ` +
    `${during.length} calls beside it, the first answered in ${first.toFixed(0)} ms, the slowest in ${Math.max(...during).toFixed(0)} ms, ` +
    `half within ${median(during).toFixed(0)} ms; ` +
    (m.longestGapMs !== undefined
      ? `the host's main loop missed at most ${m.longestGapMs} ms, and ${m.handOverGapMs} ms while the web view handed the request over`
      : "the host's main loop was not watched") +
    (m.host
      ? `; in the host: body read ${m.host.read} ms after its arrival, decoded at ${m.host.decoded} ms, ` +
        `answer handed over at ${m.host.handed} ms (the rest, ${(m.big.ms - m.host.handed).toFixed(0)} ms, is the web view's)`
      : "")
  );
}

const greeting = (name: string) => `"Hello, ${name}! You've been greeted from the Tolvane Ventrel host."`;
const tooMany = '"the call\'s arguments hold more than 1000000 values"';

/** Each large call: its command, the shape of its body, and the answer it must get. */
export const wideCalls: Array<[string, string, number, (head: string, length: number) => boolean]> = [
  // The same transfer without any JSON: what the web view's hand-over of a body costs alone.
  ["greet", "raw bytes", 400, (head) => head.startsWith('"invalid args `name` for command `greet`')],
  ["greet", "wide object", 400, (head) => head === tooMany],
  ["greet", "nested wide objects", 400, (head) => head === tooMany],
  ["greet", "a million small objects", 400, (head) => head === tooMany],
  ["greet", "duplicate keys", 400, (head) => head === tooMany],
  ["greet", "a 50 MB string", 200, (head, length) => head.startsWith('"Hello, xxxx') && length > 50_000_000],
  ["greet", "300,000 keys", 200, (head) => head === greeting("wide")],
  ["plugin:menu|new", "a menu of 100,000 entries", 400, (head) => head === '"a menu holds at most 500 entries"'],
];

const serverScript = join(repositoryRoot, "tests/cpp/updater/https_test_server.py");

/**
 * The test-only update host, pointed at a local release server whose manifest holds a third of
 * a million keys; the start-up check finds the update and the scripted answer declines it.
 */
export async function startManifestHost(): Promise<{ app: HostApp; manifestBytes: number; stop: () => Promise<void> }> {
  const folder = mkdtempSync(join(tmpdir(), "tv-wide-manifest-"));
  let server: ChildProcess | undefined;
  let app: HostApp | undefined;
  const stop = async () => {
    await app?.stop();
    server?.stdin?.end();
    rmSync(folder, { recursive: true, force: true });
  };
  try {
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
    writeFileSync(join(folder, "latest.json"), "{" + members.join(",") + "}");
    writeFileSync(join(routes, "latest.json.json"), JSON.stringify({ status: 200, bodyFile: join(folder, "latest.json") }));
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
    return { app, manifestBytes: readFileSync(join(folder, "latest.json")).length, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}
