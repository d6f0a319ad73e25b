import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { describe, expect, it } from "vitest";
// @ts-expect-error: a plain build-time script without type declarations
import { buildFontSheets } from "../../tools/fonts/fontFaces.mjs";
// @ts-expect-error: a plain build-time script without type declarations
import { writeFonts } from "../../tools/fonts/generate.mjs";

describe("generated font style sheets", () => {
  const { sheets, files } = buildFontSheets() as { sheets: Record<string, string>; files: string[] };

  it("name 7 Inter, 124 Noto Sans JP and 12 JetBrains Mono files", () => {
    const named = (sheet: string) => new Set([...sheets[sheet].matchAll(/url\(\/fonts\/([^)]+)\)/g)].map((m) => m[1]));
    expect(named("inter.css").size).toBe(7);
    expect(named("notoSansJp.css").size).toBe(124);
    expect(named("jetbrainsMono.css").size).toBe(12);
    expect(files).toHaveLength(143);
  });

  it("are written with the fonts they name, and a second run rewrites nothing", () => {
    const dir = mkdtempSync(join(tmpdir(), "tv-fonts-"));
    try {
      const target = { sheetDir: join(dir, "styles"), fontDir: join(dir, "fonts") };
      expect(writeFonts(target)).toEqual({ sheets: 3, fonts: 143, written: 146, removed: 0 });
      for (const [name, css] of Object.entries(sheets)) {
        expect(readFileSync(join(target.sheetDir, name), "utf8"), name).toBe(css);
      }
      expect(readdirSync(target.fontDir).sort()).toEqual(files.map((file) => basename(file)).sort());
      for (const file of files) {
        expect(readFileSync(join(target.fontDir, basename(file))).equals(readFileSync(file)), file).toBe(true);
      }

      const written = (folder: string) =>
        Object.fromEntries(readdirSync(folder).map((name) => [name, statSync(join(folder, name)).mtimeMs]));
      const before = { ...written(target.sheetDir), ...written(target.fontDir) };
      writeFileSync(join(target.fontDir, "left-over.woff2"), "old");
      expect(writeFonts(target)).toEqual({ sheets: 3, fonts: 143, written: 0, removed: 1 });
      expect({ ...written(target.sheetDir), ...written(target.fontDir) }).toEqual(before);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  it("name only woff2 files, each face with swap and one unicode range", () => {
    for (const css of Object.values(sheets)) {
      for (const [, face] of css.matchAll(/@font-face \{([^}]*)\}/g)) {
        if (face.includes("Fallback")) continue;
        expect(face).toMatch(/src: url\(\/fonts\/[^)]+\.woff2\) format\("woff2"\);/);
        expect(face).toContain("font-display: swap;");
        expect(face).toMatch(/unicode-range: [^;]+;/);
      }
    }
  });
});
