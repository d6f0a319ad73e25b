// A chart exported as PNG through the real host: the test-only host whose save dialog a script
// answers (tolvane-ventrel-scripted-dialogs), run under WebKitWebDriver on a virtual screen.
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hostBinary, until, useHostApp } from "./harness";

const scriptedHost = resolve(dirname(hostBinary()), "tolvane-ventrel-scripted-dialogs");

describe.skipIf(!existsSync(scriptedHost))("chart export in the running application", () => {
  let dialogFolder: string;
  let files: string;

  beforeAll(() => {
    dialogFolder = mkdtempSync(join(tmpdir(), "tv-chart-dialogs-"));
    files = mkdtempSync(join(tmpdir(), "tv-chart-files-"));
  });

  afterAll(() => {
    rmSync(dialogFolder, { recursive: true, force: true });
    rmSync(files, { recursive: true, force: true });
  });

  const app = useHostApp(() => ({ binary: scriptedHost, env: { TV_TEST_DIALOG_DIR: dialogFolder } }));

  /** Enters a cell as typing does: the field gets the text and hears an input event. */
  async function typeInto(column: string, row: number, text: string) {
    await app.execute(
      `const [column, row, text] = arguments;
       const field = document.querySelectorAll('input[data-column="' + column + '"]')[row];
       field.focus();
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, text);
       field.dispatchEvent(new Event("input", { bubbles: true }));`,
      column,
      row,
      text,
    );
  }

  it("saves the scatter plot as a PNG of the drawing's size and confirms it", async () => {
    const target = join(files, "chart.png");
    writeFileSync(join(dialogFolder, "answers.json"), JSON.stringify([target]));

    // The page empties the selected sample once at start; paste once the table shows.
    await until(
      () => app.execute<boolean>("return document.body.textContent.includes('数値を入力またはペースト');").then((ok) => ok || undefined),
      "the input table",
    );
    // Typed into the table as a user would; a synthetic paste carries no text in this web view.
    const rows = [["10", "5"], ["12", "6"], ["11", "5.5"], ["13", "6.1"], ["15", "7"]];
    for (const [index, [length, width]] of rows.entries()) {
      const opener = index === 0 ? "数値を入力またはペースト" : "行を追加";
      await app.execute(
        `const text = arguments[0];
         const target = [...document.querySelectorAll("button, div, span, p")].reverse().find((el) => el.textContent.trim() === text);
         target.click();`,
        opener,
      );
      for (const [column, value] of [["length", length], ["width", width]] as const) {
        await until(
          () => app.execute<number>(`return document.querySelectorAll('input[data-column="${column}"]').length;`).then((n) => (n > index ? n : undefined)),
          `the ${column} field of row ${index + 1}`,
        );
        await typeInto(column, index, value);
      }
    }
    await app.execute("document.activeElement && document.activeElement.blur();");
    // The rows reach the chart: the scatter card draws one circle per row.
    await until(
      () =>
        app.execute<number>(
          `const path = document.querySelector("[data-testid=charts-column] svg[role=img] path[style*='--tn-purple']");
           return path ? (path.getAttribute("d").match(/M/g) || []).length : 0;`,
        ).then((count) => (count === 5 ? count : undefined)),
      "the pasted rows in the scatter card",
    );
    // An edit inside the axis ends (10–15 × 5–7) moves its point, though neither axis changes.
    const centres = () =>
      app.execute<number[][]>(
        `const d = document.querySelector("[data-testid=charts-column] svg[role=img] path[style*='--tn-purple']").getAttribute("d");
         return [...d.matchAll(/M([-\\d.]+),([-\\d.]+)/g)].map((m) => [Number(m[1]) + 5, Number(m[2])]);`,
      );
    const [low, , , , high] = await centres();
    await typeInto("length", 2, "12.5");
    await typeInto("width", 2, "6.5");
    await app.execute("document.activeElement && document.activeElement.blur();");
    const moved = [low[0] + ((12.5 - 10) / 5) * (high[0] - low[0]), low[1] + ((6.5 - 5) / 2) * (high[1] - low[1])];
    await until(
      () => centres().then((now) => (Math.abs(now[2][0] - moved[0]) < 0.5 && Math.abs(now[2][1] - moved[1]) < 0.5 ? now : undefined)),
      "the edited point at its new values",
    );
    await app.execute("document.querySelector('button[data-chart=scatter]').click();");
    const size = await until(
      () =>
        app.execute<{ width: number; height: number } | null>(
          `const svg = document.querySelector("#modal-content svg[role=img]");
           return svg && Number(svg.getAttribute("width")) > 0
             ? { width: Number(svg.getAttribute("width")), height: Number(svg.getAttribute("height")) }
             : null;`,
        ).then((value) => value ?? undefined),
      "the dialog's drawing",
    );
    await app.recordNotifications();
    await app.execute("document.querySelector('#modal-root [class*=actions] button').click();");
    await until(
      () =>
        app.execute<boolean>(
          `const entry = [...document.querySelectorAll("#modal-root button")].find((b) => b.textContent.includes("PNG(透過)で保存"));
           if (entry) entry.click();
           return !!entry;`,
        ).then((ok) => ok || undefined),
      "the export menu",
    );

    const png = await until(() => (existsSync(target) && readFileSync(target).length > 24 ? readFileSync(target) : undefined), "the PNG file");
    expect([...png.subarray(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    expect(png.readUInt32BE(16)).toBe(Math.floor(size.width));
    expect(png.readUInt32BE(20)).toBe(Math.floor(size.height));
    // Colour type 6: RGBA, so the background can stay transparent.
    expect(png[25]).toBe(6);

    const log = readFileSync(join(dialogFolder, "log.jsonl"), "utf8").trim().split("\n").map((line) => JSON.parse(line));
    expect(log.at(-1)).toMatchObject({ dialog: "save", filters: [{ name: "PNG", extensions: ["png"] }] });
    expect(String(log.at(-1).defaultPath)).toMatch(/^tnv-output-\d+\.png$/);

    const toasts = await until(
      () => app.shownNotifications().then((texts) => (texts.includes("画像を保存しました") ? texts : undefined)),
      "the notification",
    );
    expect(toasts).toEqual(["画像を保存しました"]);
    await app.screenshot("charts-export-png");
  });
});
