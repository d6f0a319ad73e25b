import { existsSync, mkdirSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename, dirname, join, relative, resolve } from "node:path";
import { fixturesDir, projectRoot } from "./paths";

/**
 * Fixture pages: a file tests/ui/<area>/fixtures/<name>.tsx whose default export is a
 * component is bundled with the global style sheet into a page of its own, served at
 * /__fixtures__/<area>/<name>/. It lets a component be tried in Chromium without a
 * page of the export that shows it, while the real bridge and style modules run.
 */
export function fixtureEntries(): Map<string, string> {
  const entries = new Map<string, string>();
  const uiRoot = resolve(projectRoot, "tests/ui");
  for (const area of readdirSync(uiRoot)) {
    const folder = join(uiRoot, area, "fixtures");
    if (!existsSync(folder)) continue;
    for (const file of readdirSync(folder)) {
      if (file.endsWith(".tsx")) entries.set(`${area}/${basename(file, ".tsx")}`, join(folder, file));
    }
  }
  return entries;
}

function newest(path: string): number {
  if (!existsSync(path)) return 0;
  const info = statSync(path);
  if (!info.isDirectory()) return info.mtimeMs;
  return readdirSync(path).reduce((most, entry) => Math.max(most, newest(join(path, entry))), info.mtimeMs);
}

export async function ensureFixtures(): Promise<string> {
  const out = fixturesDir();
  const entries = fixtureEntries();
  const stamp = join(out, ".built");
  const sources = Math.max(newest(resolve(projectRoot, "app")), newest(resolve(projectRoot, "tests/ui")));
  if (entries.size === 0 || (existsSync(stamp) && statSync(stamp).mtimeMs > sources)) return out;

  const src = `${out}.src`;
  rmSync(src, { recursive: true, force: true });
  rmSync(out, { recursive: true, force: true });
  const input: Record<string, string> = {};
  for (const [name, file] of entries) {
    const folder = join(src, name);
    mkdirSync(folder, { recursive: true });
    const entry = relative(folder, file).replace(/\\/g, "/").replace(/\.tsx$/, "");
    writeFileSync(
      join(folder, "main.tsx"),
      [
        // The style sheets in the order of the root layout, fonts included.
        'import "@/styles/fonts/jetbrainsMono.css";',
        'import "@/styles/fonts/notoSansJp.css";',
        'import "@/styles/fonts/inter.css";',
        'import "@/styles/globals.css";',
        'import { createRoot } from "react-dom/client";',
        `import Fixture from "${entry}";`,
        'createRoot(document.getElementById("root")!).render(<Fixture />);',
        "",
      ].join("\n"),
    );
    writeFileSync(
      join(folder, "index.html"),
      '<!doctype html><html lang="ja"><head><meta charset="utf-8">' +
        '<meta name="viewport" content="width=device-width, initial-scale=1"></head>' +
        '<body class="fontNotojp fontInter fontMono"><div id="root"></div>' +
        '<script type="module" src="./main.tsx"></script></body></html>',
    );
    input[name] = join(folder, "index.html");
  }

  const { build } = await import("vite");
  await build({
    configFile: false,
    root: src,
    base: "/__fixtures__/",
    logLevel: "warn",
    resolve: { alias: { "@": resolve(projectRoot, "app") } },
    build: { outDir: out, emptyOutDir: false, rollupOptions: { input }, minify: false },
  });
  mkdirSync(dirname(stamp), { recursive: true });
  writeFileSync(stamp, "");
  return out;
}
