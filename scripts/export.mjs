#!/usr/bin/env node
// Builds the interface's static export (next build) only when it is missing or older than a
// source of the page; otherwise leaves it, and so the embedded file table, as it is. The fonts
// and their style sheets are written first (only what changed), as the page is built from them.
//
//   node scripts/export.mjs [<export folder>]     default out/, or TV_EXPORT_DIR
//
// The browser tests' rig uses the same check through ensureExport().
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync, statSync } from "node:fs";
import { isAbsolute, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { writeFonts } from "../tools/fonts/generate.mjs";

export const projectRoot = resolve(fileURLToPath(import.meta.url), "../..");

// What the export is built from; tests beside the page's sources are not part of it.
const sourceRoots = ["app", "public", "next.config.ts", "package-lock.json", "tsconfig.json"];
const isTest = (path) => /\.test\.tsx?$/.test(path);

/** The export folder: the argument, else TV_EXPORT_DIR, else out/ (relative to the project). */
export function exportDir(dir = process.env.TV_EXPORT_DIR || "out") {
  return isAbsolute(dir) ? dir : resolve(projectRoot, dir);
}

function newestChange(path) {
  if (!existsSync(path)) return 0;
  const info = statSync(path);
  if (!info.isDirectory()) return isTest(path) ? 0 : info.mtimeMs;
  let newest = info.mtimeMs;
  for (const entry of readdirSync(path)) newest = Math.max(newest, newestChange(join(path, entry)));
  return newest;
}

/** True when the export is missing or older than a source of the page. */
export function exportIsStale(dir = exportDir()) {
  const index = join(dir, "index.html");
  if (!existsSync(index)) return true;
  const built = statSync(index).mtimeMs;
  return sourceRoots.some((root) => newestChange(resolve(projectRoot, root)) > built);
}

/**
 * Reuses the export when it is current, else builds it into its own folder; returns the folder.
 * TV_EXPORT_REUSE=1 skips the age check as long as an export is there.
 */
export function ensureExport(dir = exportDir(), { quiet = false } = {}) {
  writeFonts({ sheetDir: resolve(projectRoot, "app/styles/fonts"), fontDir: resolve(projectRoot, "public/fonts") });
  const reuse = process.env.TV_EXPORT_REUSE === "1" && existsSync(join(dir, "index.html"));
  if (reuse || !exportIsStale(dir)) return dir;
  const distDir = relative(projectRoot, dir);
  // Every export shares the framework's lock, so builds of several folders at once wait for
  // each other here.
  const deadline = Date.now() + 15 * 60_000;
  for (;;) {
    const result = spawnSync("npx", ["next", "build"], {
      cwd: projectRoot,
      env: { ...process.env, NEXT_DIST_DIR: distDir, NEXT_TELEMETRY_DISABLED: "1" },
      encoding: "utf8",
    });
    const output = `${result.stdout}\n${result.stderr}`;
    if (result.status === 0) {
      if (!quiet) process.stdout.write(result.stdout);
      return dir;
    }
    if (!output.includes("Another next build process is already running") || Date.now() > deadline) {
      throw new Error(`next build into ${distDir} failed:\n${output}`);
    }
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 3000);
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = exportDir(process.argv[2]);
  try {
    const before = existsSync(join(dir, "index.html")) ? statSync(join(dir, "index.html")).mtimeMs : 0;
    ensureExport(dir);
    if (statSync(join(dir, "index.html")).mtimeMs === before) console.log(`interface export ${relative(projectRoot, dir)}/ is current`);
  } catch (error) {
    console.error(error instanceof Error ? error.message : error);
    process.exit(1);
  }
}
