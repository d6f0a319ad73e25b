// The whole application as a user goes through it, in one running host: pasting columns at page
// level, reading and copying the results, a second sample renamed and deleted through its native
// menu, the scatter plot enlarged, renamed and saved in every format, a cancelled save, and the
// window closed. Pastes are real: the text goes on the X clipboard and Ctrl+V is pressed.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { markInk, watchForCapturingLook, type MarkSeen } from "../../ui/charts/watermark";
import { until } from "../harness";
import { haveScriptedHost, haveXclip, readJpeg, readPng, settledFile, useUserSession } from "./support";

const workedExample = "10\t5\n12\t6\n11\t5.5\n13\t6.1\n15\t7\n";
const workedExampleText =
  "(10–)10.3–14.1(–15) × (5–)5.2–6.7(–7) μm, (n = 5, mean length = 12.2 ± 1.9, mean width = 5.9 ± 0.7, Q = 2–2.1, mean Q = 2.1 ± 0.1)";
const workedExampleTsv = [
  "\t長さ\t幅\tQ値",
  "MIN\t10\t5\t2",
  "MAX\t15\t7\t2.1",
  "平均値\t12.2\t5.9\t2.1",
  "中央値\t12\t6\t2",
  "不偏分散\t3.7\t0.6\t0",
  "標準偏差\t1.9\t0.7\t0.1",
  "標準誤差\t0.9\t0.3\t0",
  "変動係数\t15.8%\t12.6%\t3.7%",
  "平均値-標準偏差\t10.3\t5.2\t2",
  "平均値+標準偏差\t14.1\t6.7\t2.1",
  "95%信頼区間 MIN\t10.5\t5.3\t2",
  "95%信頼区間 MAX\t13.9\t6.6\t2.1",
  "Q1\t11\t5.5\t2",
  "Q3\t13\t6.1\t2.1",
  "IQR\t2\t0.6\t0.1",
  "QD\t1\t0.3\t0.1",
  "\t\t\t",
  "相関係数\t1\t \t ",
].join("\n");

// The second sample's rows: a length column with a row-number column before it.
const secondSample = "1\t20\t8\n2\t22\t9\n3\t21\t8.5\n4\t24\t9.2\n";

describe.skipIf(!haveScriptedHost || !haveXclip)("the application from start to close", () => {
  const user = useUserSession();


  it("a page-level paste of two columns fills the first sample and shows its description text", async () => {
    await user.pasteAtPageLevel(workedExample);
    await user.waitForNotification("5行のデータを読み込みました");
    expect(await until(() => user.outputText().then((t) => t.includes("n = 5") && t), "the description text")).toBe(workedExampleText);
    const lengths = await user.app.execute<string[]>(
      "return [...document.querySelectorAll('input[data-column=length]')].map((i) => i.value);",
    );
    expect(lengths).toEqual(["10", "12", "11", "13", "15"]);
    expect(await user.chips()).toEqual([{ label: "標本 1", active: true }]);
  });

  it("copies the description text, then the statistics table as tab-separated lines", async () => {
    const copy = await user.element("return document.querySelector('button[aria-label=コピー]');");
    await user.click(copy);
    expect(await until(() => user.readClipboard() === workedExampleText, "the copied text")).toBe(true);

    await user.click(await user.element("return document.querySelector('button[aria-label=表で見る]');"));
    const meanLine = await until(
      () =>
        user.app.execute<string[] | null>(
          `const cells = [...document.querySelectorAll("div, tr")].find((r) => r.children.length === 4 && r.children[0].textContent === "平均値");
           return cells ? [...cells.children].map((c) => c.textContent) : null;`,
        ),
      "the statistics table",
    );
    expect(meanLine).toEqual(["平均値", "12.2", "5.9", "2.1"]);
    await user.click(copy);
    await until(() => user.readClipboard() === workedExampleTsv, "the copied table").catch(() => false);
    expect(user.readClipboard()).toBe(workedExampleTsv);
    await user.click(await user.element("return document.querySelector('button[aria-label=出力結果]');"));
  });

  it("a second page-level paste adds a selected sample 標本 2 without the row-number column", async () => {
    await user.pasteAtPageLevel(secondSample);
    await user.waitForNotification("4行のデータを読み込みました");
    expect(await until(() => user.chips().then((c) => c.length === 2 && c), "the second chip")).toEqual([
      { label: "標本 1", active: false },
      { label: "標本 2", active: true },
    ]);
    expect(await until(() => user.outputText().then((t) => t.includes("n = 4") && t), "the second sample's text")).toBe(
      "20–23.5(–24) × (8–)8.1–9.2 μm, (n = 4, mean length = 21.8 ± 1.7, mean width = 8.7 ± 0.5, Q = 2.4–2.6, mean Q = 2.5 ± 0.1)",
    );
    await user.app.screenshot("e2e-two-samples");
  });

  it("renames the second sample through its native context menu", async () => {
    expect(await user.chooseFromContextMenu(await user.chip("標本 2"), 1)).toBe("名前を変更");
    await until(
      () => user.app.execute<boolean>("const a = document.activeElement; return a?.tagName === 'INPUT' && a.value === '標本 2' && a.selectionStart === 0 && a.selectionEnd === a.value.length;"),
      "the rename field with its text selected",
    );
    user.type("Sample B");
    user.key("Return");
    expect(await until(() => user.chips().then((c) => c[1]?.label === "Sample B" && c), "the new name")).toEqual([
      { label: "標本 1", active: false },
      { label: "Sample B", active: true },
    ]);
  });

  it("deletes the second sample through its native context menu and selects the first again", async () => {
    expect(await user.chooseFromContextMenu(await user.chip("Sample B"), 2)).toBe("標本を削除");
    expect(await until(() => user.chips().then((c) => c.length === 1 && c), "one chip")).toEqual([{ label: "標本 1", active: true }]);
    expect(await until(() => user.outputText().then((t) => t === workedExampleText && t), "the first sample's text")).toBe(workedExampleText);
  });

  // The scatter plot's drawing in the dialog, as the page lays it out.
  const dialogDrawing = () =>
    until(
      () =>
        user.app.execute<{ width: number; height: number } | null>(
          `const svg = document.querySelector("#modal-content svg[role=img]");
           return svg && Number(svg.getAttribute("width")) > 0
             ? { width: Number(svg.getAttribute("width")), height: Number(svg.getAttribute("height")) }
             : null;`,
        ),
      "the dialog's drawing",
    );

  async function exportAs(entry: string): Promise<void> {
    // The menu may still be open from the last save; the toggle would close it again.
    const open = await user.app.execute<boolean>(
      `return [...document.querySelectorAll("#modal-root button")].some((b) => b.textContent.trim() === arguments[0] && b.getBoundingClientRect().width > 0);`,
      entry,
    );
    if (!open) await user.click(await user.element("return document.querySelector('#modal-root [class*=_actions] button');"));
    const chosen = await user.byText("#modal-root button", entry).catch(async (error: Error) => {
      throw new Error(`the export menu did not show "${entry}", the page: ${await exportMenuState()}; ${error.message}`);
    });
    await user.click(chosen);
  }

  /** What a failed wait for the export menu found: the focus, the menu's entries, what lies under the toggle. */
  const exportMenuState = () =>
    user.app.execute<string>(
      `const name = (e) => e ? e.tagName + (e.getAttribute("class") ? "." + e.getAttribute("class").split(" ")[0] : "") + (e.textContent ? " " + JSON.stringify(e.textContent.trim().slice(0, 20)) : "") : "none";
       const toggle = document.querySelector("#modal-root [class*=_actions] button");
       const box = toggle?.getBoundingClientRect();
       return JSON.stringify({
         focus: name(document.activeElement),
         entries: [...document.querySelectorAll("#modal-root [class*=dropdown] button")].map((b) => b.textContent.trim()).filter(Boolean),
         toggle: box && [box.x, box.y, box.width, box.height].map(Math.round),
         underToggle: box ? name(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2)) : "no toggle",
       });`,
    );

  it("opens the scatter plot enlarged and gives it a new title, which its card shows too", async () => {
    await user.click(await user.element("return document.querySelector('button[data-chart=scatter]');"));
    await dialogDrawing();
    // The heading's own text, without the hidden span that measures the editor's width.
    const heading = () =>
      user.app.execute<string>("const h = document.querySelector('#modal-root h2'); return h?.firstChild?.nodeType === 3 ? h.firstChild.textContent : '';");
    expect(await heading()).toBe("傾向を見る");
    await user.click(await user.element("return document.querySelector('#modal-root h2 button');"));
    await until(
      () => user.app.execute<boolean>("const a = document.activeElement; return a?.tagName === 'INPUT' && a.selectionEnd - a.selectionStart === a.value.length;"),
      "the title editor with its text selected",
    );
    user.type("Length and width");
    user.key("Return");
    expect(await until(() => heading().then((h) => h === "Length and width" && h), "the new title")).toBe("Length and width");
    const cardTitle = await user.app.execute<string>(
      "return document.querySelector('button[data-chart=scatter]').closest('[class*=_card]').querySelector('[class*=chartTitleText]').textContent;",
    );
    expect(cardTitle).toBe("Length and width");
  });

  it("saves the scatter plot as a transparent PNG of the drawing's size", async () => {
    const size = await dialogDrawing();
    const target = join(user.files, "scatter.png");
    user.answerSaveDialogs(target);
    await exportAs("PNG(透過)で保存");
    const png = readPng(await settledFile(target));
    expect({ width: png.width, height: png.height, bitDepth: png.bitDepth, colourType: png.colourType }).toEqual({
      width: Math.floor(size.width),
      height: Math.floor(size.height),
      bitDepth: 8,
      colourType: 6,
    });
    // Nothing is painted behind the drawing: transparent pixels, and the drawn points and axes.
    const alpha = png.alpha!;
    expect(alpha.some((a) => a === 0)).toBe(true);
    expect(alpha.filter((a) => a === 255).length).toBeGreaterThan(100);
    expect(user.dialogLog().at(-1)).toMatchObject({ dialog: "save", filters: [{ name: "PNG", extensions: ["png"] }] });
    expect(String(user.dialogLog().at(-1)!.defaultPath)).toMatch(/^tnv-output-\d+\.png$/);
    await user.waitForNotification("画像を保存しました");
  });

  it("saves the scatter plot as an SVG document in the export colours", async () => {
    const size = await dialogDrawing();
    const target = join(user.files, "scatter.svg");
    user.answerSaveDialogs(target);
    await exportAs("SVGで保存");
    const svg = (await settledFile(target)).toString("utf8");
    expect(svg.startsWith('<svg xmlns="http://www.w3.org/2000/svg"')).toBe(true);
    expect(svg.endsWith("</svg>")).toBe(true);
    // The page's theme references are replaced: the first sample's purple, grid and axis greys.
    expect(svg).not.toContain("var(--");
    expect(svg).toContain("#8E4EC6");
    expect(svg).toContain("#dfdfe1");
    expect(svg).toContain("#c7c7cc");
    expect(svg).toContain("Helvetica, Arial");
    // The title is not part of the drawing.
    expect(svg).not.toContain("Length and width");
    // A well-formed document of the drawing's size, as the web view's own XML parser reads it.
    const parsed = await user.app.execute<{ error: boolean; width: string; height: string; circles: number }>(
      `const doc = new DOMParser().parseFromString(arguments[0], "image/svg+xml");
       const root = doc.documentElement;
       return { error: !!doc.querySelector("parsererror"), width: root.getAttribute("width"), height: root.getAttribute("height"),
                circles: doc.querySelectorAll("path, circle").length };`,
      svg,
    );
    expect(parsed.error).toBe(false);
    expect(Number(parsed.width)).toBe(size.width);
    expect(Number(parsed.height)).toBe(size.height);
    expect(user.dialogLog().at(-1)).toMatchObject({ dialog: "save", filters: [{ name: "SVG", extensions: ["svg"] }] });
    await user.waitForNotification("ファイルを保存しました");
  });

  it("saves the dialog as a JPEG picture of the window's size", async () => {
    const target = join(user.files, "scatter.jpg");
    user.answerSaveDialogs(target);
    const viewport = await user.app.execute<{ width: number; height: number; ratio: number }>(
      "return { width: innerWidth, height: innerHeight, ratio: devicePixelRatio || 1 };",
    );
    await user.app.execute(`(${watchForCapturingLook})();`);
    await exportAs("JPGで保存");
    const bytes = await settledFile(target);
    const jpeg = readJpeg(bytes);
    expect(jpeg).toEqual({
      width: Math.floor(viewport.width * viewport.ratio),
      height: Math.floor(viewport.height * viewport.ratio),
      components: 3,
    });
    // The watermark's image had loaded when the picture was taken, and its text is in the file.
    const mark = await user.app.execute<MarkSeen | null>("return window.__tvMarkSeen;");
    expect(mark).toMatchObject({ width: 148, height: 16, loaded: true });
    // A failed decoding answers its error, which the number check shows.
    const ink = await user.app.session.executeAsync<number | string>(
      `const done = arguments[arguments.length - 1];
       (${markInk})(arguments[0]).then(done, (error) => done(String(error)));`,
      [{ base64: bytes.toString("base64"), box: mark, ratio: viewport.ratio }],
    );
    expect(ink).toBeGreaterThan(100);
    const entry = user.dialogLog().at(-1)!;
    expect(entry).toMatchObject({ dialog: "save", filters: [{ name: "JPEG", extensions: ["jpg", "jpeg"] }] });
    expect(String(entry.defaultPath)).toMatch(/^tnv-output-\d+\.jpg$/);
    // The capture is over: the dialog shows its buttons again.
    await until(
      () => user.app.execute<boolean>("return !document.querySelector('#modal-root[class*=capturing]');"),
      "the capture to end",
    );
  });

  it("a cancelled save writes no file and shows no notification", async () => {
    const before = readdirSync(user.files).sort();
    const asked = user.dialogLog().length;
    const shown = (await user.shownNotifications()).length;
    user.answerSaveDialogs(null);
    await exportAs("SVGで保存");
    await until(() => user.dialogLog().length === asked + 1, "the save dialog");
    await user.app.settled();
    expect(readdirSync(user.files).sort()).toEqual(before);
    expect((await user.shownNotifications()).length).toBe(shown);
    expect((await user.shownNotifications()).filter((text) => text.includes("失敗"))).toEqual([]);
  });

  it("closing the window ends the application with exit code 0", async () => {
    await user.app.screenshot("e2e-before-close");
    expect(await user.app.closeAndWait()).toBe(0);
  });
});
