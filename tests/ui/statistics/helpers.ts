import type { Locator, Page } from "playwright-core";

export const lengthField = (page: Page, row: number): Locator => page.locator('input[data-column="length"]').nth(row);
export const widthField = (page: Page, row: number): Locator => page.locator('input[data-column="width"]').nth(row);
export const outputText = (page: Page): Locator => page.getByTestId("output-text");
export const outputArea = (page: Page): Locator => page.getByTestId("output-area");

/** Types rows into the measurement table of the page and stores them by leaving the last field. */
export async function typeRows(page: Page, rows: [string, string][], from = 0): Promise<void> {
  for (const [i, [length, width]] of rows.entries()) {
    const row = from + i;
    if (row === 0 && (await lengthField(page, 0).count()) === 0) await page.getByText("数値を入力またはペースト").click();
    else if ((await lengthField(page, row).count()) === 0) await page.getByText("行を追加").click();
    await lengthField(page, row).fill(length);
    await widthField(page, row).fill(width);
  }
  await blur(page);
}

export async function blur(page: Page): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
}

/** Texts of the statistics table, one list of four cells per row, header first. */
export async function tableCells(page: Page): Promise<string[][]> {
  return page.getByTestId("result-table").evaluate((table) => {
    const rows = [...table.querySelectorAll(':scope > div:first-child, [class*="tbodycontent"] > div')];
    return rows.map((row) => [...row.children].map((cell) => cell.textContent ?? ""));
  });
}

/** Grants the page's clipboard and reads what was last written to it. */
export async function readClipboard(page: Page): Promise<string> {
  return page.evaluate(() => navigator.clipboard.readText());
}

export const workedExample: [string, string][] = [
  ["10", "5"],
  ["12", "6"],
  ["11", "5.5"],
  ["13", "6.1"],
  ["15", "7"],
];

export const workedExampleText =
  "(10–)10.3–14.1(–15) × (5–)5.2–6.7(–7) μm, (n = 5, mean length = 12.2 ± 1.9, mean width = 5.9 ± 0.7, Q = 2–2.1, mean Q = 2.1 ± 0.1)";
