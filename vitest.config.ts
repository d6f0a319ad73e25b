import { availableParallelism } from "node:os";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

const app = fileURLToPath(new URL("./app", import.meta.url));
// Where each test or file that ran past its limit is named, one JSON line each
// (tests/deadlines/watchdog.mjs); tests/run-interface-tests.mjs reads it.
const deadlineReport = resolve(process.env.TV_DEADLINE_REPORT || "artifacts/interface-deadlines.jsonl");
// A test is given its own timeout, its hooks' and half a minute more: past that, only a blocked
// thread can still be running it. A file is given many times what it takes on a busy machine.
type Timeouts = { testTimeout: number; hookTimeout: number };
function deadlines({ testTimeout, hookTimeout }: Timeouts, fileSeconds: number) {
  return { testSeconds: (testTimeout + hookTimeout) / 1000 + 30, fileSeconds, report: deadlineReport };
}
// A unit test takes milliseconds; its limit only has to tell a hang from a loaded machine.
const unitTimeouts: Timeouts = { testTimeout: 30_000, hookTimeout: 30_000 };
const uiTimeouts: Timeouts = { testTimeout: 60_000, hookTimeout: 180_000 };
const appTimeouts: Timeouts = { testTimeout: 120_000, hookTimeout: 180_000 };
const cores = availableParallelism();
// Browser test files at once: TV_UI_WORKERS, else one core left to the browser and the runner.
const uiWorkers = Number(process.env.TV_UI_WORKERS) || Math.max(1, Math.min(cores - 1, 6));

export default defineConfig({
  resolve: { alias: { "@": app } },
  test: {
    // Each file runs in a worker process that is ended when a test or the file outlives its
    // limit (tests/deadlines), so that even a synchronous endless loop fails with its name.
    pool: "forks",
    setupFiles: ["tests/deadlines/setup.ts"],
    projects: [
      {
        extends: true,
        test: {
          name: "unit",
          include: ["app/**/*.test.ts"],
          environment: "node",
          ...unitTimeouts,
          provide: { deadlines: deadlines(unitTimeouts, 180) },
        },
      },
      {
        // Browser tests share one export and one Chromium per run: the global setup builds or
        // reuses the export and starts the browser. A file's page keeps the browser busy on a
        // core of its own, so there are no more files at once than cores, and the worker's
        // modules (the browser client above all) load once per worker, not once per file.
        extends: true,
        test: {
          name: "ui",
          include: ["tests/ui/**/*.test.ts"],
          globalSetup: ["tests/ui/rig/globalSetup.ts"],
          maxWorkers: uiWorkers,
          isolate: false,
          ...uiTimeouts,
          provide: { deadlines: deadlines(uiTimeouts, 900) },
          // A poll waits for what the page does, which takes seconds on a loaded machine.
          expect: { poll: { timeout: 20_000 } },
        },
      },
      {
        extends: true,
        test: {
          name: "app",
          include: ["tests/app/**/*.test.ts"],
          // Real windows share one display: files that look for windows must not see another file's.
          fileParallelism: false,
          ...appTimeouts,
          provide: { deadlines: deadlines(appTimeouts, 1200) },
        },
      },
    ],
  },
});
