#!/usr/bin/env node
// Runs every JavaScript-driven test (unit, browser, real application) under vitest and prints
// one plain "N passed, N failed" line; exits non-zero on any failure.
//
//   node tests/run-interface-tests.mjs [--counts <file>] [<vitest arguments>...]
//
// --counts writes "<passed> <failed>" to the file for a caller that sums several runners.
// The real-application project runs in CI, or when the host binary exists (TV_APP_BINARY,
// default build/test/tolvane-ventrel); elsewhere it is left out with a note. A test or file that
// ran past its limit (tests/deadlines) is named and counted as failed.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(fileURLToPath(import.meta.url), "../..");
const args = process.argv.slice(2);
const countsAt = args.indexOf("--counts");
const countsFile = countsAt === -1 ? undefined : resolve(args.splice(countsAt, 2)[1]);

const binary = resolve(root, process.env.TV_APP_BINARY || "build/test/tolvane-ventrel");
const projects = ["unit", "ui"];
if (process.env.CI || existsSync(binary)) projects.push("app");
else console.log(`interface tests: no host binary at ${binary}; the real-application tests are left out`);

// One run per project, so that an export that fails to build cannot keep the unit tests from running.
function runProject(name) {
  const report = resolve(root, `artifacts/interface-tests-${name}.json`);
  const deadlines = resolve(root, `artifacts/interface-deadlines-${name}.jsonl`);
  mkdirSync(resolve(report, ".."), { recursive: true });
  rmSync(report, { force: true });
  rmSync(deadlines, { force: true });
  const started = Date.now();
  const run = spawnSync(
    "npx",
    ["vitest", "run", "--project", name, "--passWithNoTests", "--reporter=default", "--reporter=json", `--outputFile.json=${report}`, ...args],
    {
      cwd: root,
      stdio: "inherit",
      env: { ...process.env, TV_APP_BINARY: binary, TV_DEADLINE_REPORT: deadlines, VITE_CONFIG_NATIVE_IGNORE_WARNING: "true" },
    },
  );
  let passed = 0;
  let failed = 0;
  const failures = [];
  if (existsSync(report)) {
    const results = JSON.parse(readFileSync(report, "utf8"));
    passed = results.numPassedTests ?? 0;
    failed = results.numFailedTests ?? 0;
    // Named again beside the counts, so that the end of a long log tells what failed.
    for (const file of results.testResults ?? []) {
      const where = file.name.startsWith(root) ? file.name.slice(root.length + 1) : file.name;
      for (const a of file.assertionResults ?? []) {
        if (a.status !== "failed") continue;
        const why = String(a.failureMessages?.[0] ?? "").split("\n")[0].slice(0, 1000);
        failures.push(`${where} > ${a.fullName}: ${why}`);
      }
      // A file that fails to load or a failing hook counts as a failure even without a failed test.
      if (file.status === "failed" && !(file.assertionResults ?? []).some((a) => a.status === "failed")) {
        failed += 1;
        failures.push(`${where}: ${String(file.message ?? "").split("\n")[0].slice(0, 1000)}`);
      }
    }
  }
  // A file whose worker was ended at its limit is missing from the report: each is a failure.
  const hung = existsSync(deadlines)
    ? readFileSync(deadlines, "utf8").split("\n").filter(Boolean).map((line) => JSON.parse(line))
    : [];
  failed += hung.length;
  if (run.status !== 0 && failed === 0) failed = 1;
  return { passed, failed, failures, hung, seconds: Math.round((Date.now() - started) / 1000) };
}

let passed = 0;
let failed = 0;
const lines = [];
for (const name of projects) {
  const result = runProject(name);
  passed += result.passed;
  failed += result.failed;
  lines.push(`  ${name}: ${result.passed} passed, ${result.failed} failed (${result.seconds} s)`);
  for (const failure of result.failures) lines.push(`    failed: ${failure}`);
  for (const { file, test, limit } of result.hung)
    lines.push(`    hung: ${file}${test ? ` > ${test}` : " (loading or a hook)"}, ended after ${limit} s`);
}
console.log(lines.join("\n"));
console.log(`${passed} passed, ${failed} failed`);
if (countsFile) writeFileSync(countsFile, `${passed} ${failed}\n`);
process.exit(failed === 0 ? 0 : 1);
