// Writes the font style sheets into app/styles/fonts/ and copies the woff2 files they name from
// the installed @fontsource packages into public/fonts/. Runs before every `next build`
// (scripts/build.sh, `npm run build`, the browser tests' export); neither folder is committed.
// A file that already holds the right bytes is left alone, so an unchanged run touches nothing
// and the export is not rebuilt for it.
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { basename, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { buildFontSheets } from "./fontFaces.mjs";

/** Writes `bytes` to `path` unless it holds them already; true when it wrote. */
function writeIfChanged(path, bytes) {
  if (existsSync(path) && readFileSync(path).equals(bytes)) return false;
  // Through a temporary name, so that a build reading the folder at the same time never sees
  // half a file.
  const temporary = `${path}.${process.pid}.tmp`;
  writeFileSync(temporary, bytes);
  renameSync(temporary, path);
  return true;
}

/** Writes the sheets and fonts; returns how many files it wrote and removed. */
export function writeFonts({ sheetDir, fontDir }) {
  const { sheets, files } = buildFontSheets();
  mkdirSync(sheetDir, { recursive: true });
  mkdirSync(fontDir, { recursive: true });
  let written = 0;
  for (const [name, css] of Object.entries(sheets)) {
    if (writeIfChanged(join(sheetDir, name), Buffer.from(css, "utf8"))) written += 1;
  }
  const wanted = new Set();
  for (const file of files) {
    wanted.add(basename(file));
    if (writeIfChanged(join(fontDir, basename(file)), readFileSync(file))) written += 1;
  }
  let removed = 0;
  for (const name of readdirSync(fontDir)) {
    if (wanted.has(name)) continue;
    rmSync(join(fontDir, name), { force: true });
    removed += 1;
  }
  return { sheets: Object.keys(sheets).length, fonts: wanted.size, written, removed };
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const root = resolve(fileURLToPath(import.meta.url), "../../..");
  const result = writeFonts({
    sheetDir: resolve(root, "app/styles/fonts"),
    fontDir: resolve(root, "public/fonts"),
  });
  if (result.written || result.removed) {
    console.log(
      `fonts: ${result.sheets} style sheets, ${result.fonts} font files (${result.written} written, ${result.removed} removed)`,
    );
  }
}
