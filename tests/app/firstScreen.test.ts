// The first screen of the running application draws with its own fonts from the first paint:
// every font file it uses is preloaded by the page, so no text waits for a file the page asks
// for only once it lays the text out.
import { describe, expect, it } from "vitest";
import { useHostApp } from "./harness";

describe("fonts of the first screen", () => {
  const app = useHostApp();

  it("preloads exactly the font files the first screen uses", async () => {
    const files = await app.session.executeAsync<{ used: string[]; preloaded: string[] }>(
      `const done = arguments[0];
       // The faces are in once no face is loading two frames after the last one came in.
       const settled = () =>
         document.fonts.ready
           .then(() => new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame))))
           .then(() => (document.fonts.status === "loaded" ? undefined : settled()));
       settled().then(() => {
         const rules = [];
         for (const sheet of document.styleSheets) for (const rule of sheet.cssRules) if (rule instanceof CSSFontFaceRule) rules.push(rule);
         const plain = (text) => text.replace(/["'\\s]/g, "").toLowerCase();
         const used = new Set();
         for (const face of document.fonts) {
           if (face.status !== "loaded") continue;
           const rule = rules.find((r) =>
             plain(r.style.getPropertyValue("font-family")) === plain(face.family) &&
             r.style.getPropertyValue("font-weight") === face.weight &&
             plain(r.style.getPropertyValue("unicode-range") || "U+0-10FFFF") === plain(face.unicodeRange));
           const url = rule && /url\\(["']?([^"')]+)/.exec(rule.style.getPropertyValue("src"));
           used.add(url ? new URL(url[1], location.href).pathname : "a face without a rule: " + face.family);
         }
         const preloaded = [...document.querySelectorAll('link[rel=preload][as=font]')].map((l) => new URL(l.href).pathname);
         done({ used: [...used].sort(), preloaded: preloaded.sort() });
       });`,
    );
    expect(files.used.length).toBeGreaterThan(0);
    expect(files.used.filter((file) => !files.preloaded.includes(file)), "used but not preloaded").toEqual([]);
    expect(files.preloaded.filter((file) => !files.used.includes(file)), "preloaded but not used").toEqual([]);
  });
});
