import { readdirSync, readFileSync } from "node:fs";
import { basename, resolve } from "node:path";
import { describe, expect, it } from "vitest";
// @ts-expect-error: a plain build-time script without type declarations
import { buildFontSheets } from "../../tools/fonts/fontFaces.mjs";

const root = resolve(__dirname, "../..");

describe("generated font style sheets", () => {
  const { sheets, files } = buildFontSheets() as { sheets: Record<string, string>; files: string[] };

  it("match what the generator writes from the installed font packages", () => {
    for (const [name, css] of Object.entries(sheets)) {
      expect(readFileSync(resolve(root, "app/styles/fonts", name), "utf8"), name).toBe(css);
    }
    expect(readdirSync(resolve(root, "public/fonts")).sort()).toEqual(files.map((file) => basename(file)).sort());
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
