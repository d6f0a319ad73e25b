// Writes app/styles/fonts/*.css and copies the woff2 files they name into public/fonts/.
// Run after updating a @fontsource package: node tools/fonts/generate.mjs
import { copyFileSync, mkdirSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { basename, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { buildFontSheets } from "./fontFaces.mjs";

const root = resolve(fileURLToPath(import.meta.url), "../../..");
const sheetDir = resolve(root, "app/styles/fonts");
const fontDir = resolve(root, "public/fonts");

const { sheets, files } = buildFontSheets();
mkdirSync(sheetDir, { recursive: true });
for (const [name, css] of Object.entries(sheets)) writeFileSync(resolve(sheetDir, name), css);
rmSync(fontDir, { recursive: true, force: true });
mkdirSync(fontDir, { recursive: true });
for (const file of files) copyFileSync(file, resolve(fontDir, basename(file)));
console.log(`${Object.keys(sheets).length} style sheets, ${readdirSync(fontDir).length} font files`);
