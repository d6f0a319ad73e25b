import { resolve } from "node:path";
import { exportDir as exportFolder, projectRoot } from "../../../scripts/export.mjs";

export { projectRoot };

/** The static export under test: TV_EXPORT_DIR (relative to the project), default out/. */
export function exportDir(): string {
  return exportFolder();
}

/** Where fixture pages are bundled, one folder per export folder so parallel runs never share. */
export function fixturesDir(): string {
  return resolve(projectRoot, "artifacts/.fixtures", exportDir().replace(/[^A-Za-z0-9]+/g, "_"));
}

export const artifactsDir = resolve(projectRoot, "artifacts/ui");
