// A sample of thousands of rows: taken in one paste, drawn only where it is in view, still editable.
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";
import { focused, paste, stored, storedRows } from "./helpers";

const ui = useUiSession();
// Lengths count down in fives, so the first column never reads as row numbers.
const lengthOf = (i: number) => `${20 - (i % 5)}.${i}`;
const widthOf = (i: number) => String((i % 9) + 1);
const rows = (n: number) => Array.from({ length: n }, (_, i) => `${lengthOf(i)}\t${widthOf(i)}`).join("\n");
const drawnLines = (page: import("playwright-core").Page) => page.locator("[data-row]").count();
const lineAt = (page: import("playwright-core").Page, row: number) => page.locator(`[data-row="${row}"]`);

describe("large samples", () => {
  it("a page-level paste of 10,000 rows is stored at once and leaves every field without the focus", async () => {
    const { page, errors } = await ui.openFixture("input/inputArea");
    expect(await paste(page, rows(10_000))).toBe(true);
    await expect.poll(() => drawnLines(page)).toBeGreaterThan(0);
    const { samples } = await stored(page);
    expect(samples[0].data).toHaveLength(10_000);
    expect(samples[0].data[9_999]).toEqual([lengthOf(9_999), widthOf(9_999)]);
    // The same paste again must reach the page, not a field of the last row.
    expect(await focused(page)).toMatchObject({ column: null });
    expect(await drawnLines(page)).toBeLessThan(200);
    expect(errors).toEqual([]);
  });

  it("draws the rows scrolled into view, and a row typed there is stored on blur", async () => {
    const { page } = await ui.openFixture("input/inputArea");
    await paste(page, rows(5_000));
    await page.locator("#outside").click();
    await page.evaluate(() => {
      const line = document.querySelector("[data-row]")!;
      const scroller = line.parentElement!.parentElement!;
      scroller.scrollTop = scroller.scrollHeight / 2;
    });
    await expect.poll(() => lineAt(page, 2_500).count()).toBe(1);
    await expect(lineAt(page, 2_500).locator("[data-row-index]").textContent()).resolves.toBe("2501");
    const field = lineAt(page, 2_500).locator('input[data-column="width"]');
    await expect(field.inputValue()).resolves.toBe(widthOf(2_500));
    await field.fill("7.25");
    await page.keyboard.press("ArrowDown");
    expect(await focused(page)).toMatchObject({ column: "width" });
    await expect(lineAt(page, 2_501).locator('input[data-column="width"]').evaluate((el) => el === document.activeElement)).resolves.toBe(true);
    expect((await storedRows(page))[2_500]).toEqual([lengthOf(2_500), "7.25"]);
    expect(await drawnLines(page)).toBeLessThan(200);
  });

  it("a paste into a field of a large sample moves the focus to the width of the last pasted row", async () => {
    const { page } = await ui.openFixture("input/inputArea");
    await paste(page, rows(300));
    await page.locator("#outside").click();
    await page.evaluate(() => {
      const line = document.querySelector("[data-row]")!;
      line.parentElement!.parentElement!.scrollTop = 0;
    });
    await expect.poll(() => lineAt(page, 0).count()).toBe(1);
    await lineAt(page, 0).locator('input[data-column="length"]').click();
    await paste(page, Array.from({ length: 250 }, (_, i) => String(i)).join("\n"));
    await expect
      .poll(() => lineAt(page, 249).locator('input[data-column="width"]').evaluate((el) => el === document.activeElement).catch(() => false))
      .toBe(true);
    const data = await storedRows(page);
    expect(data).toHaveLength(300);
    expect(data[0]).toEqual(["0", widthOf(0)]);
    expect(data[249]).toEqual(["249", widthOf(249)]);
    expect(data[250]).toEqual([lengthOf(250), widthOf(250)]);
  });
});
