// Draws public/createdon.png, the watermark of the chart dialog's JPEG export: the product
// name in Inter followed by "で作成" in Noto Sans JP, grey on a transparent background,
// at twice the size the dialog shows it. Run: node tools/watermark/generate.mjs
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const fontsource = (file) => pathToFileURL(resolve(root, "node_modules/@fontsource", file)).href;
const output = resolve(root, "public/createdon.png");

const html = `<!doctype html><html><head><meta charset="utf-8">
<link rel="stylesheet" href="${fontsource("inter/600.css")}">
<link rel="stylesheet" href="${fontsource("noto-sans-jp/600.css")}">
</head><body><canvas id="c" width="296" height="32"></canvas></body></html>`;

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files"],
});
try {
  const page = await browser.newPage();
  const folder = mkdtempSync(join(tmpdir(), "tv-watermark-"));
  const file = join(folder, "page.html");
  writeFileSync(file, html);
  await page.goto(pathToFileURL(file).href);
  const dataUrl = await page.evaluate(async () => {
    const latin = '600 20px "Inter"';
    const japanese = '600 19px "Noto Sans JP"';
    await document.fonts.load(latin, "Tolvane Ventrel");
    await document.fonts.load(japanese, "で作成");
    const canvas = document.getElementById("c");
    const context = canvas.getContext("2d");
    context.fillStyle = "#a5a5ab";
    context.textBaseline = "middle";
    const name = "Tolvane Ventrel";
    const words = "で作成";
    const gap = 6;
    context.font = latin;
    const nameWidth = context.measureText(name).width;
    context.font = japanese;
    const wordsWidth = context.measureText(words).width;
    let x = Math.round((canvas.width - nameWidth - gap - wordsWidth) / 2);
    context.font = latin;
    context.fillText(name, x, 16);
    x += nameWidth + gap;
    context.font = japanese;
    context.fillText(words, x, 17);
    return canvas.toDataURL("image/png");
  });
  writeFileSync(output, Buffer.from(dataUrl.split(",")[1], "base64"));
  rmSync(folder, { recursive: true, force: true });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
}
