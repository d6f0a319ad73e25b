// The measurement table in Chromium: typing, storing on blur, keyboard moves and row deletion.
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";
import {
  choose,
  focused,
  lengthField,
  openMenu,
  recordMenus,
  stored,
  storedRows,
  typeRows,
  widthField,
} from "./helpers";

const ui = useUiSession();
const open = () => ui.openFixture("input/inputArea");

describe("typing and storing", () => {
  it("starts with one empty sample and its empty-state line", async () => {
    const { page, errors } = await open();
    expect(await stored(page)).toEqual({ samples: [{ label: "標本 1", data: [] }], current: 0 });
    await expect(page.getByText("数値を入力またはペースト").isVisible()).resolves.toBe(true);
    expect(errors).toEqual([]);
  });

  it("shows the live Q while typing and stores the texts only when the field loses the focus", async () => {
    const { page } = await open();
    await page.getByText("数値を入力またはペースト").click();
    expect(await focused(page)).toMatchObject({ column: "length", row: 0 });
    await page.keyboard.type("10");
    await page.keyboard.press("Tab");
    expect(await storedRows(page)).toEqual([["10", ""]]);
    await page.keyboard.type("3");
    await expect(page.getByText("3.33").count()).resolves.toBe(1);
    expect(await storedRows(page)).toEqual([["10", ""]]);
    await page.locator("#outside").click();
    expect(await storedRows(page)).toEqual([["10", "3"]]);
  });

  it("stores typed text exactly, also text that is not a number, and marks the row", async () => {
    const { page } = await open();
    await typeRows(page, [[" 1,5 ", "abc"], ["2", "1"]]);
    expect(await storedRows(page)).toEqual([[" 1,5 ", "abc"], ["2", "1"]]);
    await page.locator('[class*="_error_"] svg').first().hover();
    await expect.poll(() => page.getByText("長さが数値ではありません").count()).toBe(1);
  });

  it("marks two empty rows but not a single one", async () => {
    const { page } = await open();
    await page.getByText("数値を入力またはペースト").click();
    await page.locator("#outside").click();
    await expect(page.getByText("1", { exact: true }).count()).resolves.toBeGreaterThan(0);
    await page.getByText("行を追加").click();
    await page.locator("#outside").click();
    // Both lines now show the warning marker in place of their numbers.
    await expect.poll(() => page.locator('[class*="_error_"] svg').count()).toBe(2);
  });

  it.each(["light", "dark"] as const)("draws the row marker in the error red in the %s scheme", async (colorScheme) => {
    const { page } = await ui.openFixture("input/inputArea", { colorScheme });
    await typeRows(page, [["abc", "1"], ["2", "1"]]);
    const marker = page.locator('[class*="_error_"]').first();
    await marker.waitFor();
    const [colour, red] = await marker.evaluate((el) => {
      const probe = document.createElement("div");
      probe.style.color = "var(--tn-red)";
      document.body.append(probe);
      const expected = getComputedStyle(probe).color;
      probe.remove();
      return [getComputedStyle(el).color, expected];
    });
    expect(colour).toBe(red);
  });

  it("Escape leaves the field and stores its row", async () => {
    const { page } = await open();
    await page.getByText("数値を入力またはペースト").click();
    await page.keyboard.type("7");
    await page.keyboard.press("Escape");
    expect((await focused(page)).column).toBeNull();
    expect(await storedRows(page)).toEqual([["7", ""]]);
  });
});

describe("keyboard rules", () => {
  const fourRows: [string, string][] = [["1", "11"], ["2", "22"], ["", ""], ["4", "44"]];

  it("Enter in the last row adds a row and keeps the text typed before it", async () => {
    const { page } = await open();
    await page.getByText("数値を入力またはペースト").click();
    await page.keyboard.type("5");
    await page.keyboard.press("Enter");
    await expect.poll(() => lengthField(page, 1).count()).toBe(1);
    expect(await focused(page)).toMatchObject({ column: "length", row: 1 });
    expect(await storedRows(page)).toEqual([["5", ""], ["", ""]]);
    // Enter in an empty last row adds a row too.
    await page.keyboard.press("Enter");
    await expect.poll(() => lengthField(page, 2).count()).toBe(1);
    expect(await storedRows(page)).toEqual([["5", ""], ["", ""], ["", ""]]);
  });

  it("Enter above the last row moves down in the same column", async () => {
    const { page } = await open();
    await typeRows(page, fourRows);
    await widthField(page, 0).click();
    await page.keyboard.press("Enter");
    expect(await focused(page)).toMatchObject({ column: "width", row: 1 });
    expect(await storedRows(page)).toHaveLength(4);
  });

  it("Backspace in an empty row deletes it, not in row 1, and the focus stays at that position", async () => {
    const { page } = await open();
    await typeRows(page, fourRows);
    await lengthField(page, 2).click();
    await page.keyboard.press("Backspace");
    expect(await storedRows(page)).toEqual([["1", "11"], ["2", "22"], ["4", "44"]]);
    expect(await focused(page)).toMatchObject({ column: "length", row: 2 });
    await expect(lengthField(page, 2).inputValue()).resolves.toBe("4");

    await lengthField(page, 0).fill("");
    await widthField(page, 0).fill("");
    await lengthField(page, 0).click();
    await page.keyboard.press("Backspace");
    expect(await lengthField(page, 0).count()).toBe(1);
    expect(await page.locator('input[data-column="length"]').count()).toBe(3);
  });

  it("Backspace in an empty width field moves to the end of the length field without deleting", async () => {
    const { page } = await open();
    await typeRows(page, [["123", ""]]);
    await widthField(page, 0).click();
    await page.keyboard.press("Backspace");
    expect(await focused(page)).toEqual({ column: "length", row: 0, caret: 3 });
    await expect(lengthField(page, 0).inputValue()).resolves.toBe("123");
  });

  it("Backspace with the caret at the start of a non-empty length field does nothing special", async () => {
    const { page } = await open();
    await typeRows(page, [["1", "1"], ["9", ""]]);
    await lengthField(page, 1).click();
    await page.keyboard.press("Home");
    await page.keyboard.press("Backspace");
    expect(await storedRows(page)).toHaveLength(2);
    await expect(lengthField(page, 1).inputValue()).resolves.toBe("9");
  });

  it("arrow keys move only at the caret limits and never leave the table", async () => {
    const { page } = await open();
    await typeRows(page, [["12", "34"], ["56", "78"]]);
    // ArrowDown in the middle of a text is ordinary editing.
    await lengthField(page, 0).click();
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowDown");
    expect(await focused(page)).toMatchObject({ column: "length", row: 0 });
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowDown");
    expect(await focused(page)).toMatchObject({ column: "length", row: 1 });
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowDown");
    expect(await focused(page)).toMatchObject({ column: "length", row: 1 });
    // ArrowRight at the end of a length goes to the width; at the end of the last width it stays.
    await page.keyboard.press("ArrowRight");
    expect(await focused(page)).toMatchObject({ column: "width", row: 1 });
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowRight");
    expect(await focused(page)).toMatchObject({ column: "width", row: 1 });
    // ArrowLeft at the start of a width goes to the end of the length.
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowLeft");
    expect(await focused(page)).toEqual({ column: "length", row: 1, caret: 2 });
    // ArrowLeft at the start of a length goes to the previous row's width, not past row 1.
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowLeft");
    expect(await focused(page)).toMatchObject({ column: "width", row: 0 });
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowRight");
    expect(await focused(page)).toMatchObject({ column: "length", row: 1 });
    // ArrowUp in the middle of a text is ordinary editing too; at its start it goes up.
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("ArrowUp");
    expect(await focused(page)).toMatchObject({ column: "length", row: 1 });
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowUp");
    expect(await focused(page)).toMatchObject({ column: "length", row: 0 });
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowLeft");
    expect(await focused(page)).toMatchObject({ column: "length", row: 0 });
    expect(await storedRows(page)).toEqual([["12", "34"], ["56", "78"]]);
  });
});

describe("row context menu", () => {
  it("offers 行を削除 on the number cell and deletes the row it now belongs to", async () => {
    const { page, host } = await ui.openFixture("input/inputArea");
    const menus = recordMenus(host);
    await typeRows(page, [["1", "1"], ["2", "2"], ["3", "3"]]);
    let items = await openMenu(host, menus, page.getByText("1", { exact: true }).first());
    expect(items.map(({ text, enabled }) => ({ text, enabled }))).toEqual([{ text: "行を削除", enabled: undefined }]);
    await choose(host, items, "行を削除");
    await expect.poll(async () => (await storedRows(page)).length).toBe(2);
    expect(await storedRows(page)).toEqual([["2", "2"], ["3", "3"]]);

    // The line at position 1 now shows the former row 3; its menu deletes that row.
    items = await openMenu(host, menus, page.getByText("2", { exact: true }).first());
    await choose(host, items, "行を削除");
    await expect.poll(async () => (await storedRows(page)).length).toBe(1);
    expect(await storedRows(page)).toEqual([["2", "2"]]);

    items = await openMenu(host, menus, page.getByText("1", { exact: true }).first());
    await choose(host, items, "行を削除");
    await expect.poll(() => page.getByText("数値を入力またはペースト").count()).toBe(1);
    expect(await storedRows(page)).toEqual([]);
  });
});
