// The decimals field on the real page in Chromium, typed into key by key: every keystroke that
// makes a taken entry acts at once, and an entry that ends untaken leaves the decimals it began with.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { pageSettled, useUiSession } from "../rig";
import { blur, outputText, typeRows, workedExample } from "./helpers";

const ui = useUiSession();

// mean length 12.2, SD 1.92354… of the worked example, by the field's value (the place rounded at).
const meanLengthAt: Record<string, string> = {
  "1": "mean length = 12 ± 2,",
  "2": "mean length = 12.2 ± 1.9,",
  "3": "mean length = 12.2 ± 1.92,",
  "4": "mean length = 12.2 ± 1.924,",
};

async function openAtThree(): Promise<Page> {
  const { page } = await ui.open("/");
  await typeRows(page, workedExample);
  await page.getByRole("button", { name: "数値と単位" }).click();
  const field = page.getByRole("spinbutton");
  await field.fill("3");
  await blur(page);
  await expect.poll(() => shownDecimals(page)).toBe("3");
  return page;
}

/** The field's value whose rounding the description text shows. */
async function shownDecimals(page: Page): Promise<string | undefined> {
  const text = (await outputText(page).textContent()) ?? "";
  return Object.entries(meanLengthAt).find(([, part]) => text.includes(part))?.[0];
}

async function selectFieldText(page: Page): Promise<void> {
  await page.getByRole("spinbutton").click();
  await page.keyboard.press("Control+A");
}

describe("decimals field", () => {
  it("typing 2.5 over 3 shows 2 on the way, then keeps 3 in the figures and, after Tab, in the field", async () => {
    const page = await openAtThree();
    const field = page.getByRole("spinbutton");
    await selectFieldText(page);
    await page.keyboard.type("2");
    await expect.poll(() => shownDecimals(page)).toBe("2");
    await page.keyboard.type(".5");
    await expect.poll(() => shownDecimals(page)).toBe("3");
    await page.keyboard.press("Tab");
    await expect.poll(() => field.inputValue()).toBe("3");
    expect(await shownDecimals(page)).toBe("3");
    expect(await field.evaluate((el) => el === document.activeElement)).toBe(false);
  });

  it.each<[string, string[], string, string]>([
    // keys typed over the selected 3, the decimals they leave, what the field shows after Tab
    ["1 acts at once", ["1"], "1", "1"],
    ["4 acts at once", ["4"], "4", "4"],
    ["an emptied field", ["Backspace"], "3", "3"],
    ["0", ["0"], "3", "3"],
    ["5", ["5"], "3", "3"],
    ["1 then 5 makes 15", ["1", "5"], "3", "3"],
    ["1, then emptied", ["1", "Backspace"], "3", "3"],
    ["2.5, then the point and 5 taken back", ["2", ".", "5", "Backspace", "Backspace"], "2", "2"],
  ])("%s", async (_name, keys, decimals, afterTab) => {
    const page = await openAtThree();
    const field = page.getByRole("spinbutton");
    await selectFieldText(page);
    for (const key of keys) await page.keyboard.press(key);
    await expect.poll(() => shownDecimals(page)).toBe(decimals);
    await page.keyboard.press("Tab");
    await expect.poll(() => field.inputValue()).toBe(afterTab);
    expect(await shownDecimals(page)).toBe(decimals);
  });

  it("the arrows act at once, and a later untaken entry goes back to the value the field was focused with", async () => {
    const page = await openAtThree();
    const field = page.getByRole("spinbutton");
    await field.focus();
    await page.keyboard.press("ArrowUp");
    await expect.poll(() => shownDecimals(page)).toBe("4");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await expect.poll(() => shownDecimals(page)).toBe("2");
    // Still the same entry: emptying it puts back 3, the value at the focus.
    await page.keyboard.press("Control+A");
    await page.keyboard.press("Backspace");
    await expect.poll(() => shownDecimals(page)).toBe("3");
    await blur(page);
    await expect.poll(() => field.inputValue()).toBe("3");

    // A new entry begins from what the last one left.
    await field.focus();
    await page.keyboard.press("ArrowDown");
    await expect.poll(() => shownDecimals(page)).toBe("2");
    await blur(page);
    await field.focus();
    await page.keyboard.press("Control+A");
    await page.keyboard.type("9");
    await pageSettled(page);
    expect(await shownDecimals(page)).toBe("2");
    await blur(page);
    await expect.poll(() => field.inputValue()).toBe("2");
  });
});

