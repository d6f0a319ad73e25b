// Clipboard import in Chromium: pastes into a table field and pastes on the page.
import { describe, expect, it } from "vitest";
import { shownNotifications, useUiSession } from "../rig";
import { chips, focused, lengthField, paste, stored, storedRows, typeRows, widthField } from "./helpers";

const ui = useUiSession();
const open = () => ui.openFixture("input/inputArea");
const fiveRows: [string, string][] = [["1", "10"], ["2", "20"], ["3", "30"], ["4", "40"], ["5", "50"]];

describe("paste into a table field", () => {
  it("a column of values overwrites the widths from that row and keeps the lengths", async () => {
    const { page } = await open();
    await typeRows(page, fiveRows);
    await widthField(page, 1).click();
    expect(await paste(page, "7\r\n8\r\n9\r\n")).toBe(true);
    expect(await storedRows(page)).toEqual([["1", "10"], ["2", "7"], ["3", "8"], ["4", "9"], ["5", "50"]]);
    expect(await focused(page)).toMatchObject({ column: "width", row: 3 });
    await expect.poll(() => shownNotifications(page)).toContain("3行のデータを読み込みました");
  });

  it("a column pasted into a length field near the end adds rows with empty widths", async () => {
    const { page } = await open();
    await typeRows(page, fiveRows);
    await lengthField(page, 3).click();
    await paste(page, "6\n7\n8\n9\n10");
    expect(await storedRows(page)).toEqual([
      ["1", "10"], ["2", "20"], ["3", "30"], ["6", "40"], ["7", "50"], ["8", ""], ["9", ""], ["10", ""],
    ]);
    expect(await focused(page)).toMatchObject({ column: "width", row: 7 });
  });

  it("a block of pairs replaces its row and pushes the rest down; the later blur does not overwrite it", async () => {
    const { page } = await open();
    await typeRows(page, fiveRows);
    await lengthField(page, 1).click();
    await page.keyboard.type("99");
    await paste(page, "1\t12.5\t3.1\n2\t13\t3.3\n3\t14\t3.5");
    const expected = [["1", "10"], ["12.5", "3.1"], ["13", "3.3"], ["14", "3.5"], ["3", "30"], ["4", "40"], ["5", "50"]];
    expect(await storedRows(page)).toEqual(expected);
    expect(await focused(page)).toMatchObject({ column: "width", row: 3 });
    await page.locator("#outside").click();
    expect(await storedRows(page)).toEqual(expected);
    await expect(lengthField(page, 1).inputValue()).resolves.toBe("12.5");
  });

  it("a single number replaces the whole cell, keeps the width and moves to the width field", async () => {
    const { page } = await open();
    await typeRows(page, [["123", "4"]]);
    await lengthField(page, 0).click();
    await paste(page, "5");
    expect(await storedRows(page)).toEqual([["5", "4"]]);
    expect(await focused(page)).toMatchObject({ column: "width", row: 0 });
    await lengthField(page, 0).focus();
    await page.locator("#outside").click();
    expect(await storedRows(page)).toEqual([["5", "4"]]);
  });

  it("a single value pasted over an edit not yet stored replaces what the field shows", async () => {
    const { page } = await open();
    await typeRows(page, [["5", "4"]]);
    await lengthField(page, 0).click();
    await page.keyboard.press("End");
    await page.keyboard.press("Backspace");
    await page.keyboard.type("9");
    expect(await paste(page, "5")).toBe(true);
    await expect(lengthField(page, 0).inputValue()).resolves.toBe("5");
    expect(await focused(page)).toMatchObject({ column: "width", row: 0 });
    await expect.poll(() => shownNotifications(page)).toContain("1行のデータを読み込みました");
    await page.locator("#outside").click();
    expect(await storedRows(page)).toEqual([["5", "4"]]);
    await expect(lengthField(page, 0).inputValue()).resolves.toBe("5");
  });

  it.each([
    ["pairs into a width field", "1\t2\n3\t4"],
    ["text of another shape", "12 mm"],
  ])("%s is left to the ordinary paste", async (_name, text) => {
    const { page } = await open();
    await typeRows(page, [["1", "2"]]);
    await widthField(page, 0).click();
    expect(await paste(page, text)).toBe(false);
    expect(await storedRows(page)).toEqual([["1", "2"]]);
    expect(await stored(page).then((s) => s.samples.length)).toBe(1);
  });
});

describe("paste on the page", () => {
  const block = "12.5\t3.1\n13.0\t3.3";

  it("fills the empty first sample, then adds a selected sample per paste up to eight", async () => {
    const { page } = await open();
    expect(await paste(page, block)).toBe(true);
    expect(await stored(page)).toEqual({
      samples: [{ label: "標本 1", data: [["12.5", "3.1"], ["13.0", "3.3"]] }],
      current: 0,
    });
    await expect.poll(() => shownNotifications(page)).toContain("2行のデータを読み込みました");
    await page.locator("#outside").click();

    await paste(page, "12.5\n13.1\n12.9");
    const second = await stored(page);
    expect(second.current).toBe(1);
    expect(second.samples[1]).toEqual({ label: "標本 2", data: [["", "12.5"], ["", "13.1"], ["", "12.9"]] });

    for (let n = 3; n <= 8; n++) {
      await page.locator("#outside").click();
      await paste(page, block);
    }
    const full = await stored(page);
    expect(full.samples.map((s) => s.label)).toEqual([1, 2, 3, 4, 5, 6, 7, 8].map((n) => `標本 ${n}`));
    expect(full.current).toBe(7);
    await expect(chips(page).count()).resolves.toBe(8);

    await page.locator("#outside").click();
    expect(await paste(page, block)).toBe(true);
    await expect.poll(() => shownNotifications(page)).toContain("標本の上限に達しています");
    expect(await stored(page)).toEqual(full);
  });

  it("leaves no field focused, so the same paste again adds 標本 2 and keeps 標本 1", async () => {
    const { page } = await open();
    const fifty = Array.from({ length: 50 }, (_, i) => `${10 + i / 10}\t${5 + i / 100}`).join("\n");
    expect(await paste(page, fifty)).toBe(true);
    await expect(lengthField(page, 49).count()).resolves.toBe(1);
    expect(await focused(page)).toMatchObject({ column: null });
    const first = (await stored(page)).samples[0];
    expect(await paste(page, fifty)).toBe(true);
    const after = await stored(page);
    expect(after.current).toBe(1);
    expect(after.samples.map((s) => s.label)).toEqual(["標本 1", "標本 2"]);
    expect(after.samples[0]).toEqual(first);
    expect(after.samples[1].data).toEqual(first.data);
    expect(await focused(page)).toMatchObject({ column: null });
  });

  it("at the limit still fills a selected sample without rows", async () => {
    const { page } = await open();
    for (let n = 1; n <= 8; n++) {
      await page.locator("#outside").click();
      await paste(page, block);
    }
    await chips(page).nth(4).click();
    await page.locator('[class*="_card_"] button').first().click(); // the reset button
    expect((await stored(page)).samples[4].data).toEqual([]);
    await page.locator("#outside").click();
    await paste(page, "1\t2");
    const after = await stored(page);
    expect(after.samples).toHaveLength(8);
    expect(after.current).toBe(4);
    expect(after.samples[4].data).toEqual([["1", "2"]]);
  });

  it("does nothing with text it cannot read, or while an editable element has the focus", async () => {
    const { page } = await open();
    expect(await paste(page, "1\t2\n\n3\t4")).toBe(false);
    await page.evaluate(() => {
      const area = document.createElement("textarea");
      area.id = "other";
      document.body.append(area);
      area.focus();
    });
    expect(await paste(page, block)).toBe(false);
    expect(await stored(page)).toEqual({ samples: [{ label: "標本 1", data: [] }], current: 0 });
  });

  it("a paste while a sample is being renamed goes into the name field", async () => {
    const { page } = await open();
    await chips(page).first().dblclick();
    await expect.poll(async () => (await focused(page)).column === null && (await page.evaluate(() => document.activeElement?.tagName)) === "INPUT").toBe(true);
    expect(await paste(page, block)).toBe(false);
    expect((await stored(page)).samples[0].data).toEqual([]);
  });
});
