// Calls of every shape up to the body limit in the running host, and a release manifest of a
// third of a million keys: node tests/bench/hostWideJson.mjs
// For each large call: the time until it is answered or refused, against the same transfer
// without any JSON ("raw bytes", the web view's hand-over of the body alone); the half of the
// calls beside it answered soonest, against the same calls with nothing else on the way; and the
// longest turn the host's main loop missed during it, against that turn during the raw bytes.
// The calls are the wide-JSON tests' own (tests/app/wideJson.ts); the host is the test-only one
// that reports its main loop's missed turns (tolvane-ventrel-loop-test) of the build benchmarked.
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { runnerImport } from "vite";

const root = resolve(import.meta.dirname, "../..");
const { module: harness } = await runnerImport("/tests/app/harness/index.ts", { root });
const { module: wide } = await runnerImport("/tests/app/wideJson.ts", { root });

/** Greets one after the other with nothing else on the way: the baseline of the calls beside. */
async function greetingsAtRest(app, count = 30) {
  return app.session.executeAsync(
    `const [count, done] = arguments;
     const ipc = window.__TV_IPC__;
     (async () => {
       const times = [];
       for (let i = 0; i < count; i++) {
         const at = performance.now();
         const answer = await fetch(ipc.base + encodeURIComponent("greet"), {
           method: "POST", headers: { "X-TV-Invoke-Key": ipc.key, "Content-Type": "application/json" }, body: '{"name":"rest"}' });
         await answer.text();
         times.push(performance.now() - at);
         await new Promise((r) => setTimeout(r, 20));
       }
       done(times);
     })();`,
    [count],
  );
}

const ratio = (value, base) => (base > 0 ? (value / base).toFixed(2) : "—");
const fixed = (ms) => (Number.isFinite(ms) ? ms.toFixed(0) : "—");

const app = await harness.HostApp.start({ binary: wide.probedHost });
let status = 0;
try {
  const rest = wide.median(await greetingsAtRest(app));
  console.log(`a greeting with nothing else on the way: half within ${fixed(rest)} ms`);
  let raw;
  for (const [command, shape, expected] of wide.wideCalls) {
    const m = await wide.measure(app, command, shape);
    if (m.big.status !== expected) status = 1;
    if (shape === "raw bytes") raw = m;
    const beside = wide.median(wide.answeredDuring(m));
    console.log(
      `${shape}: answered ${m.big.status} in ${fixed(m.big.ms)} ms (${ratio(m.big.ms, raw.big.ms)} × raw bytes); ` +
        `calls beside it half within ${fixed(beside)} ms (${ratio(beside, rest)} × at rest); ` +
        `main loop missed at most ${m.longestGapMs} ms (raw bytes: ${raw.longestGapMs} ms), ` +
        `${m.handOverGapMs} ms while the web view handed the request over`,
    );
  }
} finally {
  await app.stop();
}

if (existsSync(wide.updateHost)) {
  const { app: checking, manifestBytes, stop } = await wide.startManifestHost();
  try {
    const rest = wide.median(await greetingsAtRest(checking));
    const m = await wide.measure(checking, "plugin:updater|check", "{}", false);
    if (m.big.status !== 200) status = 1;
    const beside = wide.median(wide.answeredDuring(m));
    console.log(
      `update check of a ${(manifestBytes / 1024 / 1024).toFixed(1)} MiB manifest: answered in ${fixed(m.big.ms)} ms; ` +
        `calls beside it half within ${fixed(beside)} ms (${ratio(beside, rest)} × at rest, ${fixed(rest)} ms)`,
    );
  } finally {
    await stop();
  }
}
process.exit(status);
