// The first screen of the running application and its fonts:
//   node tests/bench/appFirstScreen.mjs [runs]
// Each run starts the application and watches its page from its first moments (the driver
// does not wait for the page to load): the first paint, when each font face the first screen
// uses reports its load, and which texts are laid out again after their first layout. A text
// laid out again was first drawn in a fallback font and moved when its face arrived.
// Baseline: the first paint itself.
import { resolve } from "node:path";
import { runnerImport } from "vite";

const root = resolve(import.meta.dirname, "../..");
const { module: harness } = await runnerImport("/tests/app/harness/index.ts", { root });
const runs = Number(process.argv[2] ?? 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const watch = `
  if (window.__firstScreen) return true;
  if (location.protocol === "about:") return false;
  const watch = (window.__firstScreen = { loaded: new Map(), seen: new Set(), boxes: new Map(), injectedAt: performance.now() });
  // Texts that a font swap re-lays out: each box's sizes as the page draws it.
  const sizes = new ResizeObserver((entries) => {
    for (const entry of entries) {
      const list = watch.boxes.get(entry.target);
      const size = Math.round(entry.contentRect.width * 10) / 10 + "x" + Math.round(entry.contentRect.height * 10) / 10;
      if (list.at(-1) !== size) list.push(size);
    }
  });
  const key = (face) => face.family + " " + face.weight + " " + face.unicodeRange;
  // The style sheets add their faces as they arrive; each face reports its own load.
  const scan = () => {
    for (const element of document.querySelectorAll("h2, [data-testid=output-text], [class*=_text], [class*=_sample]")) {
      if (watch.boxes.has(element)) continue;
      watch.boxes.set(element, []);
      sizes.observe(element);
    }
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
  const relaid = [...watch.boxes.entries()].filter(([, list]) => list.length > 1).map(([element, list]) => (element.textContent.slice(0, 16) + " " + list.join(" → ")));
  return { injectedAt: watch.injectedAt, firstPaint: paint ? paint.startTime : NaN, faces, relaid, boxes: watch.boxes.size };`;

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
const faces = median(results.map((r) => r.faces.length));
const relaid = median(results.map((r) => r.relaid.length));
console.log(
  `first screen: first paint ${firstPaint.toFixed(0)} ms after the navigation; the loads of its ${faces} font faces ` +
    `reported by ${lastFace.toFixed(0)} ms, ratio ${(lastFace / firstPaint).toFixed(2)} (a load reports after the paint it served)`,
);
console.log(
  `first screen: texts laid out again after their first layout (a font that came late): ${relaid} of ${results[0].boxes} watched ` +
    `(medians of ${results.length} starts)`,
);
const example = results[0];
for (const line of example.relaid) console.log(`  laid out again: ${line}`);
process.exit(0);
