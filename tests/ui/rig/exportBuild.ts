import { spawnSync } from "node:child_process";
import { existsSync, readdirSync, statSync } from "node:fs";
import { join, relative, resolve } from "node:path";
// @ts-expect-error: a plain build-time script without type declarations
import { writeFonts } from "../../../tools/fonts/generate.mjs";
import { exportDir, projectRoot } from "./paths";

const sourceRoots = ["app", "public", "next.config.ts", "package-lock.json", "tsconfig.json"];

function newestChange(path: string): number {
  if (!existsSync(path)) return 0;
  const info = statSync(path);
  if (!info.isDirectory()) return path.endsWith(".test.ts") ? 0 : info.mtimeMs;
  let newest = info.mtimeMs;
  for (const entry of readdirSync(path)) newest = Math.max(newest, newestChange(join(path, entry)));
  return newest;
}

/** True when the export is missing or older than a source of the page. */
export function exportIsStale(dir = exportDir()): boolean {
  const index = join(dir, "index.html");
  if (!existsSync(index)) return true;
  const built = statSync(index).mtimeMs;
  return sourceRoots.some((root) => newestChange(resolve(projectRoot, root)) > built);
}

/**
 * Reuses the export when it is current, else builds it into its own folder.
 * TV_EXPORT_REUSE=1 skips the age check (CI builds the export just before the tests).
 */
export function ensureExport(): string {
  // The fonts and their style sheets are written before any build; an unchanged run writes
  // nothing, so it does not make the export stale.
  writeFonts({ sheetDir: resolve(projectRoot, "app/styles/fonts"), fontDir: resolve(projectRoot, "public/fonts") });
  const dir = exportDir();
  const reuse = process.env.TV_EXPORT_REUSE === "1" && existsSync(join(dir, "index.html"));
  if (reuse || !exportIsStale(dir)) return dir;
  const distDir = relative(projectRoot, dir);
  // Every export shares the framework's build folder and its lock, so builds of several
  // folders at once wait for each other here.
  const deadline = Date.now() + 15 * 60_000;
  for (;;) {
    const result = spawnSync("npx", ["next", "build"], {
      cwd: projectRoot,
      env: { ...process.env, NEXT_DIST_DIR: distDir, NEXT_TELEMETRY_DISABLED: "1" },
      encoding: "utf8",
    });
    if (result.status === 0) return dir;
    const output = `${result.stdout}\n${result.stderr}`;
    if (!output.includes("Another next build process is already running") || Date.now() > deadline) {
      throw new Error(`next build into ${distDir} failed:\n${output}`);
    }
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 3000);
  }
}
