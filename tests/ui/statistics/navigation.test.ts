// The output area's page mode in narrow windows: the navigation bar pages between result and charts.
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";
import { typeRows, workedExample } from "./helpers";

const ui = useUiSession();

const resultCard = '[data-testid="output-area"] [class*="result"]';
const chartsColumn = '[data-testid="charts-column"]';

describe("narrow-window navigation", () => {
  it("at 800 px shows one half at a time and pages with the carets and indicators", async () => {
    const { page, errors } = await ui.open("/", { viewport: { width: 800, height: 650 } });
    await typeRows(page, workedExample);
    const left = page.getByRole("button", { name: "計算結果" });
    const right = page.getByRole("button", { name: "グラフ" });
    const visible = async () => [await page.locator(resultCard).first().isVisible(), await page.locator(chartsColumn).isVisible()];

    expect(await visible()).toEqual([true, false]);
    expect(await left.isDisabled()).toBe(true);
    expect(await right.isDisabled()).toBe(false);

    await right.click();
    expect(await visible()).toEqual([false, true]);
    expect(await left.isDisabled()).toBe(false);
    expect(await right.isDisabled()).toBe(true);

    const indicators = page.locator('nav [class*="indicator"]');
    await indicators.nth(1).click();
    expect(await visible()).toEqual([false, true]);
    await indicators.nth(0).click();
    expect(await visible()).toEqual([true, false]);

    // The chosen half survives widening and narrowing the window.
    await right.click();
    await page.setViewportSize({ width: 1000, height: 650 });
    expect(await visible()).toEqual([true, true]);
    expect(await page.locator("nav").isVisible()).toBe(false);
    await page.setViewportSize({ width: 800, height: 650 });
    expect(await visible()).toEqual([false, true]);
    expect(errors).toEqual([]);
  });

  it("at 801 px shows both halves and no navigation bar", async () => {
    const { page } = await ui.open("/", { viewport: { width: 801, height: 650 } });
    expect(await page.locator(chartsColumn).isVisible()).toBe(true);
    expect(await page.locator("nav").isVisible()).toBe(false);
  });
});
