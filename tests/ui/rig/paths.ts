import { isAbsolute, resolve } from "node:path";

export const projectRoot = resolve(__dirname, "../../..");

/** The static export under test: TV_EXPORT_DIR (relative to the project), default out/. */
export function exportDir(): string {
  const dir = process.env.TV_EXPORT_DIR || "out";
  return isAbsolute(dir) ? dir : resolve(projectRoot, dir);
}

/** Where fixture pages are bundled, one folder per export folder so parallel runs never share. */
export function fixturesDir(): string {
  return resolve(projectRoot, "artifacts/.fixtures", exportDir().replace(/[^A-Za-z0-9]+/g, "_"));
}

export const artifactsDir = resolve(projectRoot, "artifacts/ui");
