// Runs on a thread of its own inside a vitest worker process, so that it keeps time even while
// the test code holds the main thread in an endless synchronous loop. When the running test or
// file outlives its limit, it names them on the process's error output and in the run's deadline
// report, then ends the process; vitest reports the worker's end as an error, and the report
// makes tests/run-interface-tests.mjs count the hang as a failure.
import { appendFileSync, writeSync } from "node:fs";
import { parentPort, workerData } from "node:worker_threads";

const { report } = workerData;
let file;
let test;

function overrun(what, limit) {
  const name = test ? `${file.path} > ${test.name}` : `${file.path} (loading or a hook)`;
  const line = `${name}: ${what} still running after its limit of ${limit / 1000} s; its worker process is ended`;
  writeSync(2, `\n[deadline] ${line}\n`);
  if (report)
    appendFileSync(report, `${JSON.stringify({ file: file.path, test: test?.name ?? null, limit: limit / 1000, what })}\n`);
  process.kill(process.pid, "SIGKILL");
}

parentPort.on("message", (message) => {
  const now = Date.now();
  if (message.type === "file") {
    file = { path: message.path, started: now, limit: message.fileLimit, testLimit: message.testLimit };
    test = undefined;
  } else if (message.type === "test") test = { name: message.name, started: now };
  else if (message.type === "test-end") test = undefined;
  else if (message.type === "file-end") file = test = undefined;
});

setInterval(() => {
  if (!file) return;
  const now = Date.now();
  if (test && now - test.started > file.testLimit) overrun("the test is", file.testLimit);
  else if (now - file.started > file.limit) overrun("the file is", file.limit);
}, 250);
