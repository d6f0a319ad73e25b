// Every test file's limits: a thread of the worker process (watchdog.mjs) ends the process when a
// test or the whole file runs past its limit, even in a synchronous endless loop, which vitest's
// own timeouts cannot interrupt. The limits come from the project (vitest.config.ts).
import { relative } from "node:path";
import { Worker } from "node:worker_threads";
import { afterAll, afterEach, beforeEach, expect, inject } from "vitest";

declare module "vitest" {
  export interface ProvidedContext {
    deadlines: { testSeconds: number; fileSeconds: number; report: string };
  }
}

type Watch = { worker: Worker };
const holder = globalThis as { __tvDeadlineWatch?: Watch };

function watch(): Watch {
  // One watchdog per process: files that share a worker (isolate: false) share it too.
  if (!holder.__tvDeadlineWatch) {
    const worker = new Worker(new URL("./watchdog.mjs", import.meta.url), {
      workerData: { report: inject("deadlines").report },
    });
    worker.unref();
    holder.__tvDeadlineWatch = { worker };
  }
  return holder.__tvDeadlineWatch;
}

const { testSeconds, fileSeconds } = inject("deadlines");
const { worker } = watch();
worker.postMessage({
  type: "file",
  path: relative(process.cwd(), expect.getState().testPath ?? "unknown file"),
  testLimit: testSeconds * 1000,
  fileLimit: fileSeconds * 1000,
});

beforeEach((context) => {
  worker.postMessage({ type: "test", name: context.task.fullTestName ?? context.task.name });
});
afterEach(() => {
  worker.postMessage({ type: "test-end" });
});
// Runs after the file's own last hooks; a worker that then waits for its next file is not timed.
afterAll(() => {
  worker.postMessage({ type: "file-end" });
});
