// How soon the running host ends once its window is closed while the updater waits on a silent
// server (the start-up check held before its answer, the download held after its headers),
// against closing the same host once its start-up check has been answered (nothing to stop):
//   node tests/bench/hostEndings.mjs [runs]
// From asking the window to close until the process has written its exit code. The test-only
// update host of the build benchmarked; the tests (tests/app/hostEndings.test.ts) check that it
// ends, with code 0 and no installer started.
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { runnerImport } from "vite";

const root = resolve(import.meta.dirname, "../..");
const { module: harness } = await runnerImport("/tests/app/harness/index.ts", { root });
const { module: updates } = await runnerImport("/tests/app/harness/updateServer.ts", { root });

const runs = Number(process.argv[2] ?? 5);
const updateHost = resolve(dirname(harness.hostBinary()), "tolvane-ventrel-update-test");
if (!existsSync(updateHost)) {
  console.log(`no ${updateHost}: nothing to measure`);
  process.exit(0);
}

const folder = mkdtempSync(join(tmpdir(), "tv-bench-endings-"));
const server = await updates.UpdateServer.start(folder);
const package_ = join(folder, "update.zip");
writeFileSync(package_, Buffer.alloc(200_000));
const manifest = JSON.stringify({
  version: "1.0.4",
  platforms: { "linux-x86_64": { url: server.url("package"), signature: server.signature(package_) } },
});

/** Starts the host with the scripted question answered `answer`, waits for `ready`, closes it; ms until its exit code. */
async function closing(answer, ready) {
  // What the server has seen of earlier runs.
  const seen = { stalls: server.stalls().length, requests: server.requests().length };
  const dialogs = mkdtempSync(join(folder, "dialogs-"));
  writeFileSync(join(dialogs, "answers.json"), JSON.stringify([answer]));
  const app = await harness.HostApp.start({ binary: updateHost, env: { ...server.hostEnvironment(), TV_TEST_DIALOG_DIR: dialogs } });
  try {
    await ready(app, seen);
    const asked = performance.now();
    const code = await app.closeAndWait(120_000);
    if (code !== 0) throw new Error(`the host ended with ${code}`);
    return performance.now() - asked;
  } finally {
    await app.stop();
  }
}

const stalled = (path) => (_app, seen) =>
  harness.until(() => server.stalls().slice(seen.stalls).some((stall) => stall.path === path), `the server holding ${path}`, 60_000);
const cases = [
  {
    name: "idle (the start-up check answered: no update)",
    route: () => server.serve("latest.json", { status: 200, body: "{}" }),
    answer: false,
    ready: async (app, seen) => {
      await harness.until(() => server.requests().slice(seen.requests).some((request) => request.path === "/latest.json"), "the start-up check", 60_000);
      await app.settled();
    },
  },
  {
    name: "during the start-up check",
    route: () => server.serve("latest.json", { status: 200, body: "{}", stall: "answer" }),
    answer: false,
    ready: stalled("/latest.json"),
  },
  {
    name: "during the download",
    route: () => {
      server.serve("package", { status: 200, bodyFile: package_, stall: "body" });
      server.serve("latest.json", { status: 200, body: manifest });
    },
    answer: true,
    ready: stalled("/package"),
  },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const times = new Map(cases.map((c) => [c.name, []]));
try {
  // Turn by turn, so that a change of the machine's load falls on every case alike.
  for (let run = 0; run < runs; run++) {
    for (const c of cases) {
      c.route();
      times.get(c.name).push(await closing(c.answer, c.ready));
    }
  }
} finally {
  server.stop();
  rmSync(folder, { recursive: true, force: true });
}
const idle = median(times.get(cases[0].name));
for (const c of cases) {
  const list = times.get(c.name);
  const ms = median(list);
  console.log(
    `closing the window ${c.name}: median ${ms.toFixed(0)} ms until the process ended ` +
      `(min ${Math.min(...list).toFixed(0)}, max ${Math.max(...list).toFixed(0)}); ${(ms / idle).toFixed(2)} × idle`,
  );
}
process.exit(0);
