import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

const app = fileURLToPath(new URL("./app", import.meta.url));
const cores = availableParallelism();
// Browser test files at once: TV_UI_WORKERS, else one core left to the browser and the runner.
const uiWorkers = Number(process.env.TV_UI_WORKERS) || Math.max(1, Math.min(cores - 1, 6));

export default defineConfig({
  resolve: { alias: { "@": app } },
  test: {
    projects: [
      {
        extends: true,
        test: { name: "unit", include: ["app/**/*.test.ts"], environment: "node" },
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
          testTimeout: 60_000,
          hookTimeout: 180_000,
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
          testTimeout: 120_000,
          hookTimeout: 180_000,
        },
      },
    ],
  },
});
