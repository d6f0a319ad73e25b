// The running application with large pastes, side by side with MiniBrowser showing the same
// export (served from 127.0.0.1, so its scripts load as they do in the host):
//   node tests/bench/appPaste.mjs [export folder] [runs]
// Time: from a page-level paste of 1,000 and of 10,000 rows until the description text, the
// measurement table and the three charts are drawn (the next frame after they are all in place).
// The paste is a ClipboardEvent dispatched in the page, so no X round trip is in the figure.
// Floor: in the same page, splitting the same text into numbers, sorting them and one frame.
// Memory: the resident size of every process of the run (driver, host or MiniBrowser, web and
// network processes; not the shared virtual screen) after start and after the 10,000-row paste.
// Start-up: from starting the driver until the page is interactive (React has hydrated it).
import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, resolve } from "node:path";
import { runnerImport } from "vite";
import { residentMiB } from "./support/residentMemory.mjs";

const root = resolve(import.meta.dirname, "../..");
const { module: harness } = await runnerImport("/tests/app/harness/index.ts", { root });
const { module: tied } = await runnerImport("/tests/app/harness/tiedProcess.ts", { root });

const exportFolder = resolve(root, process.argv[2] ?? "out");
const runs = Number(process.argv[3] ?? 3);
// Five rows give the fixed cost of drawing the filled page at all (text, table, three charts).
const sizes = [5, 1_000, 10_000];
const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

const block = (rows) =>
  Array.from({ length: rows }, (_, i) => `${(10 + (i % 50) / 10).toFixed(1)}\t${(3 + (i % 7) / 10).toFixed(1)}`).join("\n");

// --- the export over 127.0.0.1 for MiniBrowser ---
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".woff2": "font/woff2",
  ".png": "image/png", ".svg": "image/svg+xml", ".txt": "text/plain", ".ico": "image/x-icon", ".json": "application/json",
};
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
  let file = join(exportFolder, path === "/" ? "index.html" : path);
  if (!existsSync(file) && existsSync(`${file}.html`)) file = `${file}.html`;
  if (!file.startsWith(exportFolder) || !existsSync(file) || !statSync(file).isFile()) file = join(exportFolder, "index.html");
  res.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
  createReadStream(file).pipe(res);
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const site = `http://127.0.0.1:${server.address().port}`;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitForTable(session) {
  for (let i = 0; i < 600; i++) {
    try {
      // The exported HTML already holds the empty table; the paste listener exists once React has hydrated it.
      const ready = await session.execute(
        `const line = [...document.querySelectorAll("div")].find((d) => d.textContent === "数値を入力またはペースト");
         return document.readyState === "complete" && !!line && Object.keys(line).some((k) => k.startsWith("__reactFiber"));`,
      );
      if (ready) {
        await session.executeAsync("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));");
        return;
      }
    } catch {}
    await sleep(50);
  }
  throw new Error("the input table did not show");
}

// In the page: paste, then wait frame by frame until everything the paste changes is drawn.
const timePasteScript = `
  const [text, rows, done] = arguments;
  const lengths = text.split("\\n").map((line) => line.slice(0, line.indexOf("\\t")));
  const drawn = () => {
    const output = document.querySelector("[data-testid=output-text]");
    if (!output || !output.textContent.includes("n = " + rows + ",")) return false;
    // A large table draws only the lines in view: those must show the pasted rows.
    const lines = document.querySelectorAll("[data-row]");
    if (lines.length === 0) return false;
    for (const line of lines) {
      const field = line.querySelector("input[data-column=length]");
      if (!field || field.value !== lengths[Number(line.getAttribute("data-row"))]) return false;
    }
    const column = document.querySelector("[data-testid=charts-column]");
    const [scatter, boxplot, histogram] = column ? column.querySelectorAll("[class*=chartContent]") : [];
    if (!scatter || !boxplot || !histogram) return false;
    const points = [...scatter.querySelectorAll("svg[role=img] path")].reduce((n, p) => n + ((p.getAttribute("d") || "").match(/M/g) || []).length, 0);
    return points >= rows &&
      boxplot.querySelectorAll("svg[role=img] rect").length > 0 &&
      histogram.querySelectorAll("svg[role=img] path").length > 0;
  };
  const data = new DataTransfer();
  data.setData("text/plain", text);
  const start = performance.now();
  document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  const check = () => (drawn() ? requestAnimationFrame(() => done(performance.now() - start)) : requestAnimationFrame(check));
  check();`;

const floorScript = `
  const [text, done] = arguments;
  const start = performance.now();
  const values = [];
  for (const line of text.split("\\n")) for (const cell of line.split("\\t")) values.push(Number(cell));
  Float64Array.from(values).sort();
  requestAnimationFrame(() => done(performance.now() - start));`;

async function measure(session, reload) {
  await session.client.request("POST", `/session/${session.id}/timeouts`, { script: 600_000 });
  const result = { paste: {}, floor: {}, startMiB: 0, pastedMiB: 0 };
  await sleep(1000);
  result.startMiB = residentMiB();
  for (const rows of sizes) {
    const text = block(rows);
    await reload();
    await waitForTable(session);
    result.floor[rows] = await session.executeAsync(floorScript, [text]);
    result.paste[rows] = await session.executeAsync(timePasteScript, [text, rows]);
  }
  await sleep(1000);
  result.pastedMiB = residentMiB();
  return result;
}

async function runHost() {
  const started = performance.now();
  const app = await harness.HostApp.start();
  try {
    await waitForTable(app.session);
    const startupMs = performance.now() - started;
    const url = await app.session.url();
    return { startupMs, ...await measure(app.session, async () => {
      await app.session.navigate(url);
      await app.waitForPage();
    }) };
  } finally {
    await app.stop();
  }
}

async function runMiniBrowser() {
  const started = performance.now();
  const env = { ...process.env, ...(await harness.displayEnvironment()) };
  // A driver that cannot take its port ends at once; try another port rather than wait forever.
  let driver;
  let client;
  for (let attempt = 1; ; attempt++) {
    const port = 40000 + Math.floor(Math.random() * 20000);
    driver = tied.spawnTied("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], { env, stdio: "ignore" });
    client = new harness.WebDriverClient(`http://127.0.0.1:${port}`);
    const end = Date.now() + 15_000;
    while (Date.now() < end && !(await client.ready())) await sleep(50);
    if (await client.ready()) break;
    driver.kill();
    if (attempt === 5) throw new Error("WebKitWebDriver did not start");
  }
  const created = await client.request("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] } } },
  });
  const session = new harness.WebDriverSession(client, created.sessionId);
  // The host's window is 1000 × 650; the same viewport lays the page out the same way.
  await session.setWindowRect({ width: 1000, height: 650 }).catch(() => {});
  try {
    await session.navigate(`${site}/index.html`);
    await waitForTable(session);
    const startupMs = performance.now() - started;
    return { startupMs, ...await measure(session, async () => session.navigate(`${site}/index.html`)) };
  } finally {
    await session.delete().catch(() => {});
    driver.kill();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const results = { host: [], miniBrowser: [] };
for (let i = 0; i < runs; i++) {
  results.host.push(await runHost());
  results.miniBrowser.push(await runMiniBrowser());
}

const ms = (v) => `${v.toFixed(0)} ms`;
{
  const host = median(results.host.map((r) => r.startupMs));
  const mini = median(results.miniBrowser.map((r) => r.startupMs));
  console.log(
    `start-up until the page is interactive (hydrated), driver start included: host ${ms(host)}; ` +
      `MiniBrowser on the same export from 127.0.0.1 ${ms(mini)}; ratio ${(host / mini).toFixed(2)}`,
  );
}
const small = median(results.host.map((r) => r.paste[5]));
console.log(`paste of 5 rows (the fixed cost of drawing the filled page): host ${ms(small)}`);
for (const rows of sizes.filter((n) => n > 5)) {
  const host = median(results.host.map((r) => r.paste[rows]));
  const floor = median(results.host.map((r) => r.floor[rows]));
  const mini = median(results.miniBrowser.map((r) => r.paste[rows]));
  console.log(
    `paste of ${rows} rows until text, table and three charts are drawn: host ${ms(host)}; ` +
      `floor (parse + sort + one frame) ${ms(floor)}, ratio ${(host / floor).toFixed(1)}; ` +
      `same page in MiniBrowser ${ms(mini)}, ratio ${(host / mini).toFixed(2)}; ` +
      `against the 5-row paste, ratio ${(host / small).toFixed(2)}`,
  );
}
const memory = (list, key) => median(list.map((r) => r[key]));
for (const [when, key] of [["after start", "startMiB"], ["after the 10000-row paste", "pastedMiB"]]) {
  const host = memory(results.host, key);
  const mini = memory(results.miniBrowser, key);
  console.log(
    `resident size ${when}: host ${host.toFixed(1)} MiB; MiniBrowser ${mini.toFixed(1)} MiB; ratio ${(host / mini).toFixed(2)}`,
  );
}
console.log(`(medians of ${runs} runs each, host and MiniBrowser alternating)`);
server.close();
process.exit(0);
