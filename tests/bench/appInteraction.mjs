// Clicks, keys, commits and the chart dialog in the running application with large samples:
//   node tests/bench/appInteraction.mjs [runs]
// 標本 1 holds 10,000 rows and 標本 2 1,000; the baseline is the same action with 10 rows in each
// (the fixed cost of the action). Every action is a real WebDriver click or key.
// event → frame: from the event's time stamp until the first frame drawn after it was handled
//   in which its outcome shows (the dialog's chart drawn, the other sample's text, …).
// longest gap: the longest interval between two frames from the frame before the event until
//   1.2 s after it (a page at rest draws every 16.7 ms).
// JPEG and PNG: from the click on the menu entry until the page asks the host for the save
//   dialog. The test-only host answers that dialog from a script (cancel), so no window opens.
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { runnerImport } from "vite";

const root = resolve(import.meta.dirname, "../..");
const { module: harness } = await runnerImport("/tests/app/harness/index.ts", { root });

const runs = Number(process.argv[2] ?? 3);
const scriptedHost = resolve(dirname(harness.hostBinary()), "tolvane-ventrel-scripted-dialogs");
const binary = existsSync(scriptedHost) ? scriptedHost : harness.hostBinary();
const canSave = binary === scriptedHost;
const settle = 1200;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const block = (rows, offset = 0) =>
  Array.from({ length: rows }, (_, i) => {
    const k = i + offset;
    return `${(10 + (k % 50) / 10).toFixed(1)}\t${(3 + (k % 7) / 10).toFixed(1)}`;
  }).join("\n");

// In the page: a frame clock, a save-dialog watch and a recorder for one action at a time.
const instrument = `
  const bench = (window.__bench = { frames: [], result: null, saveAskedAt: null });
  const tick = () => { bench.frames.push(performance.now()); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  const fetch0 = window.fetch;
  window.fetch = function (input, init) {
    if (String(input && input.url ? input.url : input).includes(encodeURIComponent("plugin:dialog|save"))) {
      bench.saveAskedAt = performance.now();
    }
    return fetch0.apply(this, arguments);
  };
  // After the next frame has been drawn: rAF runs before the frame's layout and paint, a
  // message posted from it runs after them.
  bench.afterFrame = (run) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => run(performance.now());
    channel.port2.postMessage(null);
  });
  bench.arm = (type, doneBody) => {
    const done = new Function(doneBody);
    bench.result = null;
    bench.saveAskedAt = null;
    const onEvent = (event) => {
      window.removeEventListener(type, onEvent, true);
      const start = event.timeStamp;
      bench.start = start;
      const check = () => bench.afterFrame((now) => {
        if (done()) bench.result = { start, frame: now };
        else if (now - start < 10000) check();
        else bench.result = { start, frame: NaN };
      });
      check();
    };
    window.addEventListener(type, onEvent, true);
  };
  bench.collect = () => {
    const { start, frame } = bench.result ?? { start: bench.start, frame: NaN };
    const frames = bench.frames;
    let from = frames.findIndex((t) => t >= start);
    if (from > 0) from -= 1;
    let gap = 0;
    for (let i = Math.max(from, 0) + 1; i < frames.length && frames[i] <= start + ${settle}; i++) {
      gap = Math.max(gap, frames[i] - frames[i - 1]);
    }
    bench.frames = frames.slice(-2);
    return { frame: frame - start, gap, save: bench.saveAskedAt === null ? NaN : bench.saveAskedAt - start };
  };`;

async function pagePaste(session, text, rows, sampleCount) {
  // A paste with a field focused is that field's paste, and a line of the table may take the
  // focus a few frames after a paste: paste at page level only once no field has the focus.
  for (let attempt = 0; attempt < 20; attempt++) {
    const pasted = await session.executeAsync(
      `const [text, rows, sampleCount, done] = arguments;
       const blur = () => document.activeElement && document.activeElement.blur && document.activeElement.blur();
       const chips = () => [...document.querySelectorAll("[class*=sample]")].filter((d) => [...d.classList].some((c) => c.endsWith("_sample"))).length;
       blur();
       requestAnimationFrame(() => requestAnimationFrame(() => {
         if (document.activeElement && document.activeElement.tagName === "INPUT") return done(false);
         const data = new DataTransfer();
         data.setData("text/plain", text);
         document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
         const start = performance.now();
         const check = () => {
           const output = document.querySelector("[data-testid=output-text]")?.textContent ?? "";
           if (chips() === sampleCount && output.includes("n = " + rows + ",")) { blur(); done(true); }
           else if (performance.now() - start > 5000) done(false);
           else setTimeout(check, 20);
         };
         check();
       }));`,
      [text, rows, sampleCount],
    );
    if (pasted) return;
  }
  throw new Error(`the page-level paste of ${rows} rows did not give sample ${sampleCount}`);
}

async function until(probe, what, timeoutMs = 60_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch {}
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const hydrated = `const line = [...document.querySelectorAll("div")].find((d) => d.textContent === "数値を入力またはペースト");
  return document.readyState === "complete" && !!line && Object.keys(line).some((k) => k.startsWith("__reactFiber"));`;

async function element(session, script, ...args) {
  return until(() => session.execute(script, args), `element: ${script}`);
}

async function keys(session, ...values) {
  const actions = values.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]);
  await session.client.request("POST", `/session/${session.id}/actions`, { actions: [{ type: "key", id: "keyboard", actions }] });
}

/** Arms the recorder for `type`, runs the action, waits for the outcome and the settling time. */
async function measure(session, type, done, act) {
  await session.execute("window.__bench.arm(arguments[0], arguments[1]);", [type, done]);
  await act();
  await until(() => session.execute("return window.__bench.result !== null;"), `the outcome of a ${type}`, 30_000);
  await sleep(settle);
  return session.execute("return window.__bench.collect();");
}

async function scenario(app, dialogFolder, sizes) {
  const session = app.session;
  const url = await session.url();
  await session.navigate(url);
  await until(() => session.execute(hydrated), "the input table");
  const [first, second] = sizes;
  await pagePaste(session, block(first), first, 1);
  await pagePaste(session, block(second, 3), second, 2);
  await session.execute(instrument);
  await sleep(500);
  const figures = {};
  const chip = await element(session, `return [...document.querySelectorAll("[class*=sample]")].find((d) => [...d.classList].some((c) => c.endsWith("_sample")) && d.textContent.trim() === "標本 1") ?? null;`);
  figures.select = await measure(
    session,
    "click",
    `return (document.querySelector("[data-testid=output-text]")?.textContent ?? "").includes("n = ${first},");`,
    () => session.click(chip),
  );

  const table = await session.find('button[aria-label="表で見る"]');
  figures.table = await measure(session, "click", `return !!document.querySelector("[data-testid=result-table]");`, () =>
    session.click(table),
  );

  const field = await session.find("[data-row] input[data-column=length]");
  await session.click(field);
  await until(() => session.execute(`return document.activeElement?.getAttribute("data-column") === "length";`), "the focus in row 1");
  await sleep(300);
  await session.execute("window.__before = document.activeElement.value;");
  figures.typing = await measure(session, "keydown", `return document.activeElement && document.activeElement.value !== window.__before;`, () =>
    keys(session, "5"),
  );

  const neutral = await element(session, `return [...document.querySelectorAll("h2")].find((h) => h.textContent.trim() === "計測データ") ?? null;`);
  figures.commit = await measure(session, "focusout", `return document.activeElement?.tagName !== "INPUT";`, () => session.click(neutral));

  const points = first + second;
  const drawnDialog = `const content = document.getElementById("modal-content");
    if (!content) return false;
    const count = [...content.querySelectorAll("svg[role=img] path")].reduce((n, p) => n + ((p.getAttribute("d") || "").match(/M/g) || []).length, 0);
    return count >= ${points};`;
  const enlarge = await session.find('button[data-chart="scatter"]');
  figures.open = await measure(session, "click", drawnDialog, () => session.click(enlarge));
  figures.close = await measure(session, "keydown", `return !document.getElementById("modal-root");`, () => keys(session, "\uE00C"));

  if (canSave) {
    for (const [name, entry] of [["jpeg", "JPGで保存"], ["png", "PNG(透過)で保存"]]) {
      writeFileSync(join(dialogFolder, "answers.json"), JSON.stringify([null]));
      await session.click(await session.find('button[data-chart="scatter"]'));
      await until(() => session.execute(drawnDialog), "the dialog's chart").catch(async (error) => {
        const seen = await session.execute(
          `const content = document.getElementById("modal-content");
           return { samples: [...document.querySelectorAll("[class*=sample]")].map((d) => d.textContent.trim()),
                    paths: content ? [...content.querySelectorAll("svg[role=img] path")].map((p) => ((p.getAttribute("d") || "").match(/M/g) || []).length) : null };`,
        );
        throw new Error(`${error.message}: ${JSON.stringify(seen)}`);
      });
      await sleep(500);
      const toggle = await element(session, `return document.querySelector("#modal-root [tabindex='0'] button") ?? null;`);
      await session.click(toggle);
      const button = await element(
        session,
        `return [...document.querySelectorAll("#modal-root button")].find((b) => b.textContent.trim() === arguments[0]) ?? null;`,
        entry,
      );
      await sleep(300);
      await session.execute("window.__bench.arm('click', 'return true;');");
      await session.click(button);
      await until(() => session.execute("return window.__bench.saveAskedAt !== null;"), `the save dialog (${entry})`, 60_000);
      figures[name] = await session.execute("return window.__bench.collect();");
      await until(() => session.execute(`return !document.querySelector("[class*=loading]");`), "the capture to end");
      await keys(session, "\uE00C");
      await until(() => session.execute(`return !document.getElementById("modal-root");`), "the dialog to close");
      await sleep(300);
    }
  }
  return figures;
}

const actions = [
  ["select", "select 標本 1", "frame"],
  ["table", "switch to 表で見る", "frame"],
  ["commit", "commit an edit on blur in 標本 1", "frame"],
  ["typing", "typing one digit", "frame"],
  ["open", "open the scatter plot's dialog (chart drawn)", "frame"],
  ["close", "close the dialog with Escape", "frame"],
];

const dialogFolder = mkdtempSync(join(tmpdir(), "tv-bench-dialogs-"));
const app = await harness.HostApp.start({ binary, env: { TV_TEST_DIALOG_DIR: dialogFolder } });
const results = { large: [], small: [] };
try {
  // A first pass loads what any first use loads (the table's and the dialog's fonts, compiled
  // code), so neither size pays it in the figures.
  await scenario(app, dialogFolder, [10, 10]);
  for (let i = 0; i < runs; i++) {
    results.large.push(await scenario(app, dialogFolder, [10_000, 1_000]));
    results.small.push(await scenario(app, dialogFolder, [10, 10]));
  }
} finally {
  await app.stop();
  rmSync(dialogFolder, { recursive: true, force: true });
}

const median = (values) => {
  const sorted = values.filter((v) => !Number.isNaN(v)).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
const fig = (list, key, field) => median(list.map((r) => r[key]?.[field] ?? NaN));
const ms = (v) => (Number.isNaN(v) ? "   -  " : `${v.toFixed(0).padStart(4)} ms`);
const ratio = (a, b) => (Number.isNaN(a) || Number.isNaN(b) || b === 0 ? "-" : (a / b).toFixed(1));

console.log(`標本 1 10,000 rows and 標本 2 1,000 rows; baseline 10 rows each; medians of ${runs} runs`);
console.log("action                                        | event → frame: large  10 rows  ratio | longest gap: large  10 rows  ratio");
for (const [key, label] of actions) {
  const lf = fig(results.large, key, "frame");
  const sf = fig(results.small, key, "frame");
  const lg = fig(results.large, key, "gap");
  const sg = fig(results.small, key, "gap");
  console.log(
    `${label.padEnd(45)} | ${ms(lf).padStart(19)} ${ms(sf).padStart(8)} ${ratio(lf, sf).padStart(6)} | ${ms(lg).padStart(18)} ${ms(sg).padStart(8)} ${ratio(lg, sg).padStart(6)}`,
  );
}
if (canSave) {
  for (const [key, label] of [["jpeg", "JPEG"], ["png", "PNG"]]) {
    const large = fig(results.large, key, "save");
    const small = fig(results.small, key, "save");
    console.log(`${label} save, click until the save dialog is asked for: large ${ms(large)}; 10 rows ${ms(small)}; ratio ${ratio(large, small)}`);
  }
} else {
  console.log("JPEG and PNG saves: skipped (no test-only host with scripted dialogs beside the application)");
}
process.exit(0);
