// The first screen of the running application and its fonts:
//   node tests/bench/app-first-screen.mjs [runs]
// Each run starts the application and watches its page from its first moments (the driver
// does not wait for the page to load): the first paint, and when each font face the first
// screen uses has loaded. A face loaded after the first paint means the first paint drew that text in the
// fallback font and the text was drawn again when the face arrived.
// Baseline: the first paint itself; "last face / first paint" at or below 1 means every face
// was in place for the first paint.
import { resolve } from "node:path";
import { runnerImport } from "vite";

const root = resolve(import.meta.dirname, "../..");
const { module: harness } = await runnerImport("/tests/app/harness/index.ts", { root });
const runs = Number(process.argv[2] ?? 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const watch = `
  if (window.__firstScreen) return true;
  if (location.protocol === "about:") return false;
  const watch = (window.__firstScreen = { loaded: new Map(), seen: new Set(), injectedAt: performance.now() });
  const key = (face) => face.family + " " + face.weight + " " + face.unicodeRange;
  // The style sheets add their faces as they arrive; each face reports its own load.
  const scan = () => {
    document.fonts.forEach((face) => {
      if (watch.seen.has(face)) return;
      watch.seen.add(face);
      if (face.status === "loaded") watch.loaded.set(key(face), 0);
      else face.loaded.then(() => watch.loaded.set(key(face), performance.now()), () => {});
    });
    if (performance.now() < 10000) setTimeout(scan, 1);
  };
  scan();
  return true;`;

const report = `
  const watch = window.__firstScreen;
  const paint = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
  const faces = [...watch.loaded.entries()].map(([face, at]) => ({ face, at }));
  watch.seen.clear();
  return { injectedAt: watch.injectedAt, firstPaint: paint ? paint.startTime : NaN, faces };`;

const results = [];
let watchedLate = 0;
while (results.length < runs && watchedLate < runs * 3) {
  const app = await harness.HostApp.start({ pageLoadStrategy: "none" });
  try {
    const end = Date.now() + 30_000;
    let injected = false;
    while (!injected && Date.now() < end) {
      try {
        injected = await app.session.execute(watch);
      } catch {}
    }
    await app.waitForPage();
    await sleep(3000);
    const run = await app.session.execute(report);
    // A watch that came after the first paint cannot tell which fonts that paint had.
    if (run.injectedAt < run.firstPaint) results.push(run);
    else watchedLate++;
  } finally {
    await app.stop();
  }
}

if (results.length === 0) {
  console.log("first screen: the page could not be watched before its first paint");
  process.exit(1);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const firstPaint = median(results.map((r) => r.firstPaint));
const lastFace = median(results.map((r) => Math.max(0, ...r.faces.map((f) => f.at))));
const late = median(results.map((r) => r.faces.filter((f) => f.at > r.firstPaint).length));
const faces = median(results.map((r) => r.faces.length));
console.log(
  `first screen: first paint ${firstPaint.toFixed(0)} ms after the navigation; its ${faces} font faces loaded by ` +
    `${lastFace.toFixed(0)} ms, ratio ${(lastFace / firstPaint).toFixed(2)}; faces that arrived after the first paint: ${late} ` +
    `(medians of ${results.length} starts)`,
);
const example = results[0];
for (const { face, at } of example.faces.sort((a, b) => a.at - b.at)) {
  if (at > example.firstPaint) console.log(`  after the first paint (+${(at - example.firstPaint).toFixed(0)} ms): ${face.slice(0, 60)}`);
}
process.exit(0);
