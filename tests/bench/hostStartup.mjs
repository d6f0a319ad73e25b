// Start-up and memory of the built host against MiniBrowser showing the same export from disk,
// both started through WebKitWebDriver on a virtual screen:
//   node tests/bench/hostStartup.mjs [export folder] [runs]
// Start-up: from the session request until the page's document has loaded. Memory: the resident
// size of every process the run started (driver, browser, web and network processes) once loaded.
import { resolve } from "node:path";
import { runnerImport } from "vite";
import { residentMiB } from "./support/residentMemory.mjs";

const root = resolve(import.meta.dirname, "../..");
const { module: harness } = await runnerImport("/tests/app/harness/index.ts", { root });
const { module: tied } = await runnerImport("/tests/app/harness/tiedProcess.ts", { root });

const exportFolder = resolve(root, process.argv[2] ?? "out");
const runs = Number(process.argv[3] ?? 5);
const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

async function loaded(session) {
  for (;;) {
    try {
      if (await session.execute("return document.readyState === 'complete';")) return;
    } catch {}
    await new Promise((r) => setTimeout(r, 20));
  }
}

async function runHost() {
  const app = await harness.HostApp.start();
  const ms = app.startupMs;
  await new Promise((r) => setTimeout(r, 1000));
  const mib = residentMiB();
  await app.stop();
  return { ms, mib };
}

async function runMiniBrowser() {
  const env = { ...process.env, ...(await harness.displayEnvironment()) };
  // A driver that cannot take its port ends at once; try another port rather than wait forever.
  let driver;
  let client;
  for (let attempt = 1; ; attempt++) {
    const port = 40000 + Math.floor(Math.random() * 20000);
    driver = tied.spawnTied("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], { env, stdio: "ignore" });
    client = new harness.WebDriverClient(`http://127.0.0.1:${port}`);
    const end = Date.now() + 15_000;
    while (Date.now() < end && !(await client.ready())) await new Promise((r) => setTimeout(r, 50));
    if (await client.ready()) break;
    driver.kill();
    if (attempt === 5) throw new Error("WebKitWebDriver did not start");
  }
  const start = performance.now();
  const created = await client.request("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] } } },
  });
  const session = new harness.WebDriverSession(client, created.sessionId);
  await session.navigate(`file://${exportFolder}/index.html`);
  await loaded(session);
  const ms = performance.now() - start;
  await new Promise((r) => setTimeout(r, 1000));
  const mib = residentMiB();
  await session.delete().catch(() => {});
  driver.kill();
  return { ms, mib };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const results = { host: [], miniBrowser: [] };
await runHost(); // warm-up of the display and the file cache
for (let i = 0; i < runs; i++) {
  results.host.push(await runHost());
  results.miniBrowser.push(await runMiniBrowser());
}
for (const [name, list] of Object.entries(results)) {
  const ms = list.map((r) => r.ms);
  const mib = list.map((r) => r.mib);
  console.log(
    `${name}: start-up median ${median(ms).toFixed(0)} ms (min ${Math.min(...ms).toFixed(0)}, max ${Math.max(...ms).toFixed(0)}); ` +
      `resident after start median ${median(mib).toFixed(1)} MiB`,
  );
}
console.log(`start-up ratio host / MiniBrowser (medians): ${(median(results.host.map((r) => r.ms)) / median(results.miniBrowser.map((r) => r.ms))).toFixed(2)}`);
process.exit(0);
