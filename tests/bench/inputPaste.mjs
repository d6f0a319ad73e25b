// Benchmark of the input panel with 10,000 rows in Chromium: a page-level paste, a paste into a
// field, storing one typed row, and the frame times while the table scrolls. Run on demand:
//   node tests/bench/inputPaste.mjs
import { createReadStream, existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, resolve } from "node:path";
import { chromium } from "playwright-core";
import { build } from "vite";

const ROWS = 10_000;
const root = process.cwd();
const documentStart = readFileSync(resolve(root, "shell/core/document_start.js"), "utf8");

// The input panel's browser-test fixture, bundled on its own into artifacts/.bench-input.
const out = resolve(root, "artifacts/.bench-input");
const src = `${out}.src`;
rmSync(out, { recursive: true, force: true });
rmSync(src, { recursive: true, force: true });
mkdirSync(src, { recursive: true });
writeFileSync(
  join(src, "main.tsx"),
  'import "@/styles/globals.css";\nimport { createRoot } from "react-dom/client";\n' +
    `import Fixture from "${resolve(root, "tests/ui/input/fixtures/inputArea")}";\n` +
    'createRoot(document.getElementById("root")!).render(<Fixture />);\n',
);
writeFileSync(
  join(src, "index.html"),
  '<!doctype html><html lang="ja"><head><meta charset="utf-8"></head><body><div id="root"></div>' +
    '<script type="module" src="./main.tsx"></script></body></html>',
);
await build({
  configFile: false,
  root: src,
  base: "/",
  logLevel: "error",
  resolve: { alias: { "@": resolve(root, "app") } },
  build: { outDir: out, emptyOutDir: true, minify: false },
});

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".woff2": "font/woff2" };
const server = createServer((req, res) => {
  const path = new URL(req.url, "http://x").pathname;
  const file = join(out, path === "/" ? "index.html" : path);
  if (!file.startsWith(out) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
  createReadStream(file).pipe(res);
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const site = { origin: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((done) => server.close(done)) };
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});

const block = Array.from({ length: ROWS }, (_, i) => `${(10 + (i % 50) / 10).toFixed(1)}\t${(3 + (i % 7) / 10).toFixed(1)}`).join("\r\n");

async function openPage() {
  const page = await browser.newPage({ viewport: { width: 1000, height: 650 } });
  // The context menus ask the host for native menus; answer them as the fake host does.
  await page.route("**/__tv_ipc__/**", (route) =>
    route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify([1, "menu-1"]) }),
  );
  // The host's own document-start script (invoke, invokeRaw, channels), filled in for this origin.
  await page.addInitScript({
    content: `(function (__TV_INVOKE_KEY__, __TV_CALL_BASE__, __TV_PROTOCOL__, __TV_HOST__) {
      ${documentStart}
    })(${JSON.stringify("f".repeat(64))}, ${JSON.stringify(`${site.origin}/__tv_ipc__/`)}, location.protocol, location.host);`,
  });
  await page.goto(`${site.origin}/`, { waitUntil: "load" });
  await page.waitForSelector("#state");
  return page;
}

/** Milliseconds from the paste event until the table holds all the rows and a frame has passed. */
async function timePaste(page, text, rows) {
  return page.evaluate(
    ([clip, count]) =>
      new Promise((done) => {
        const data = new DataTransfer();
        data.setData("text/plain", clip);
        const start = performance.now();
        (document.activeElement ?? document.body).dispatchEvent(
          new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }),
        );
        // A field paste draws the last pasted line (it takes the focus); a page-level paste leaves
        // the focus alone, and a large table then draws the lines in view in a holder sized for all.
        const drawn = () => {
          if (document.querySelector(`[data-row="${count - 1}"]`)) return true;
          const holder = document.querySelector("[data-row]")?.parentElement;
          const line = document.querySelector("[data-row]");
          return !!holder && !!line && parseFloat(holder.style.height) >= count * line.offsetHeight;
        };
        const check = () => {
          if (drawn()) {
            requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
          } else requestAnimationFrame(check);
        };
        check();
      }),
    [text, rows],
  );
}

/**
 * Scrolls the table one step per frame (from the top to the bottom in `steps` equal steps, or by
 * `pixels` per frame when given); returns the frame intervals.
 */
async function scrollFrames(page, steps = 120, scroll = true, pixels = 0) {
  return page.evaluate(
    ([count, scroll, pixels]) =>
      new Promise((done) => {
        const scroller = document.querySelector('input[data-column="length"]').closest('[class*="_tbodycontent_"]');
        const step = pixels || (scroller.scrollHeight - scroller.clientHeight) / count;
        const times = [];
        let last = performance.now();
        let i = 0;
        const frame = (now) => {
          times.push(now - last);
          last = now;
          if (i++ >= count) return done(times.slice(1));
          if (scroll) scroller.scrollTop = step * i;
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }),
    [steps, scroll, pixels],
  );
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { median: at(0.5).toFixed(1), p95: at(0.95).toFixed(1), max: s[s.length - 1].toFixed(1) };
};

try {
  const results = {};
  const pagePaste = [];
  const fieldPaste = [];
  const store = [];
  let frames = [];
  let idle = [];
  let steady = [];
  for (let run = 0; run < 3; run++) {
    const page = await openPage();
    pagePaste.push(await timePaste(page, block, ROWS));

    // Storing one row re-renders every line of the sample: type into the first row and leave it.
    await page.locator('input[data-column="length"]').first().click();
    await page.keyboard.type("1");
    store.push(
      await page.evaluate(
        () =>
          new Promise((done) => {
            const start = performance.now();
            document.activeElement.blur();
            requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
          }),
      ),
    );

    idle = idle.concat(await scrollFrames(page, 60, false));
    frames = frames.concat(await scrollFrames(page));
    await page.evaluate(() => {
      document.querySelector('input[data-column="length"]').closest('[class*="_tbodycontent_"]').scrollTop = 0;
    });
    steady = steady.concat(await scrollFrames(page, 180, true, 120));
    await page.close();

    const second = await openPage();
    await second.getByText("数値を入力またはペースト").click();
    fieldPaste.push(await timePaste(second, block, ROWS));
    await second.close();
  }
  results["page-level paste of 10,000 rows into the empty sample (ms)"] = stats(pagePaste);
  results["paste of 10,000 rows into the first length field (ms)"] = stats(fieldPaste);
  results["storing one row of the 10,000 on blur (ms)"] = stats(store);
  results["frame interval while jumping through 10,000 rows in 120 frames (ms)"] = stats(frames);
  results["frame interval while scrolling 120 px per frame (ms)"] = stats(steady);
  results["frame interval of the same page at rest, for comparison (ms)"] = stats(idle);
  for (const [name, value] of Object.entries(results)) console.log(`${name}: median ${value.median}, p95 ${value.p95}, max ${value.max}`);
} finally {
  await browser.close();
  await site.close();
}
