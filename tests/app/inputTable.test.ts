// The measurement table in the real application: rows typed on the X keyboard are kept after the
// fields lose the focus, and the row's native context menu deletes it.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hostBinary, pageMenuEvents, until, useHostApp } from "./harness";
import type { ElementRef } from "./harness/webdriver";
import { elementKey } from "./e2e/support";

// The test-only host tells when a native menu of the page holds the keyboard.
const scriptedHost = resolve(dirname(hostBinary()), "tolvane-ventrel-scripted-dialogs");
const menuLogFolder = mkdtempSync(join(tmpdir(), "tv-table-menus-"));

describe.skipIf(!existsSync(scriptedHost))("measurement table in the host", () => {
  const app = useHostApp(() => ({ binary: scriptedHost, env: { TV_TEST_DIALOG_DIR: menuLogFolder } }));
  let windowId: string;

  const xdotool = (...args: string[]) => {
    const run = spawnSync("xdotool", args, { env: app.environment, encoding: "utf8" });
    if (run.status !== 0) throw new Error(`xdotool ${args.join(" ")}: ${run.stderr}`);
    return run.stdout.trim();
  };
  const pageMenus = () => pageMenuEvents(menuLogFolder);
  /** Waits until the menu popped up after `before` entries holds the keyboard: a visible menu window may not yet. */
  const menuShown = async (before: number) => {
    const opened = await until(() => pageMenus()[before], "the context menu");
    expect(opened.event).toBe("shown");
  };
  const element = (script: string) => until(() => app.execute<ElementRef | null>(script), script);
  const click = (target: ElementRef) =>
    app.session.client.request("POST", `/session/${app.session.id}/element/${elementKey(target)}/click`, {});
  const firstRowCentre = async () =>
    app.execute<{ x: number; y: number }>(
      "const r = arguments[0].getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };",
      await element("return document.querySelector('[data-row-index=\"0\"]');"),
    );
  const fieldValues = (column: string) =>
    app.execute<string[]>(`return [...document.querySelectorAll('input[data-column=${column}]')].map((i) => i.value);`);

  afterAll(() => rmSync(menuLogFolder, { recursive: true, force: true }));

  beforeAll(async () => {
    windowId = (await until(() => app.nativeWindow("Tolvane Ventrel"), "the main window")).id;
    await until(() => app.execute<boolean>("return document.body.innerText.includes('数値を入力またはペースト');"), "the input table");
  });

  it("keeps typed rows after a blur", async () => {
    await click(await element("return [...document.querySelectorAll('div')].find((d) => d.textContent === '数値を入力またはペースト') ?? null;"));
    await until(() => app.execute<boolean>("return document.activeElement?.dataset?.column === 'length';"), "the focus in the new row");
    xdotool("type", "--delay", "20", "10");
    xdotool("key", "Right");
    xdotool("type", "--delay", "20", "5");
    xdotool("key", "Return");
    await until(async () => (await fieldValues("length")).length === 2, "the second row");
    xdotool("type", "--delay", "20", "12");
    xdotool("key", "Right");
    xdotool("type", "--delay", "20", "6");
    await click(await element("return [...document.querySelectorAll('h2')].find((h) => h.textContent === '計測データ') ?? null;"));
    await until(() => app.execute<boolean>("return document.activeElement?.tagName !== 'INPUT';"), "the focus to leave the fields");
    expect(await fieldValues("length")).toEqual(["10", "12"]);
    expect(await fieldValues("width")).toEqual(["5", "6"]);
    // The output area is no longer dimmed once the rows are stored, and it counts both rows.
    await until(() => app.execute<boolean>("return document.body.innerText.includes('n = 2');"), "the statistics of two rows");
  });

  it("deletes a row through the row's native context menu", async () => {
    const { x, y } = await firstRowCentre();
    // The page builds each native menu ahead through the host; right-click once that is done.
    await app.settled();
    const before = pageMenus().length;
    xdotool("mousemove", "--window", windowId, String(x), String(y));
    xdotool("click", "3");
    await menuShown(before);
    xdotool("key", "--delay", "40", "Down", "Return");
    await until(async () => (await fieldValues("length")).length === 1, "the row to go");
    expect(await fieldValues("length")).toEqual(["12"]);
    expect(await fieldValues("width")).toEqual(["6"]);
  });

  it("keeps the row's native menu open when a held right button comes up", async () => {
    const { x, y } = await firstRowCentre();
    await app.settled();
    const before = pageMenus().length;
    xdotool("mousemove", "--window", windowId, String(x), String(y));
    // As a person clicks: the menu appears while the button is still down.
    xdotool("mousedown", "3");
    await menuShown(before);
    xdotool("mouseup", "3");
    // Only a menu still open after the release takes these keys and deletes the row.
    xdotool("key", "--delay", "40", "Down", "Return");
    await until(async () => (await fieldValues("length")).length === 0, "the row to go");
  });
});
