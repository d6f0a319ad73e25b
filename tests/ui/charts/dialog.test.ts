// The chart dialog: opening from a card, the title editor, closing.
import { describe, expect, it } from "vitest";
import { screenshotBothSchemes, useUiSession, whenStable } from "../rig";
import { setSamples, storedTitles, threeSamples } from "./helpers";

const ui = useUiSession();

describe("chart dialog", () => {
  it.each(["scatter", "boxplot", "histogram"])("opens the %s chart enlarged with its legend", async (key) => {
    const { page, errors } = await ui.openFixture("charts/charts");
    await setSamples(page, threeSamples);
    await page.click(`button[data-chart=${key}]`);
    await page.waitForSelector("#modal-content svg[role=img]");
    const legend = await whenStable(page, () =>
      page.locator("#modal-content [class*=ChartLegend] , #modal-content [class*=_legend_]").allTextContents(),
    );
    expect(legend.join("|")).toContain("標本 1");
    await screenshotBothSchemes(page, `charts-dialog-${key}`);
    expect(await page.evaluate(() => document.body.style.overflow)).toBe("hidden");
    expect(errors).toEqual([]);
  });

  it("stores an edited title that the card shows at once, and closes with Escape while editing", async () => {
    const { page } = await ui.openFixture("charts/charts");
    await setSamples(page, threeSamples);
    await page.click("button[data-chart=boxplot]");
    const heading = page.locator("#modal-root h2");
    // The heading also holds the hidden span that measures the editor's width.
    const shownTitle = () => page.evaluate(() => document.querySelector("#modal-root h2")?.firstChild?.textContent);
    await expect.poll(shownTitle).toBe("標本を比較する");
    await heading.locator("button").click();
    const input = heading.locator("input");
    await input.waitFor();
    // The whole text is selected, so typing replaces it.
    await page.waitForFunction(() => {
      const field = document.activeElement;
      return field instanceof HTMLInputElement && field.value !== "" && field.selectionStart === 0 && field.selectionEnd === field.value.length;
    });
    await page.keyboard.type("幅の比較 ");
    await page.keyboard.press("Enter");
    expect((await storedTitles(page)).boxplot).toBe("幅の比較 ");
    expect(await shownTitle()).toBe("幅の比較 ");
    const cardTitles = await page.locator("[data-testid=charts-column] h2").allTextContents();
    expect(cardTitles).toEqual(["傾向を見る", "幅の比較 ", "分布を見る"]);

    await heading.locator("button").click();
    await input.waitFor();
    await page.keyboard.press("Escape");
    await expect.poll(() => page.locator("#modal-root").count()).toBe(0);
    expect(await page.evaluate(() => document.body.style.overflow)).toBe("unset");
  });

  it("closes on a click on the overlay but not inside the dialog", async () => {
    const { page } = await ui.openFixture("charts/charts");
    await setSamples(page, threeSamples);
    await page.click("button[data-chart=scatter]");
    await page.locator("#modal-content").click({ position: { x: 5, y: 5 } });
    expect(await page.locator("#modal-root").count()).toBe(1);
    await page.locator("#modal-root").click({ position: { x: 3, y: 3 } });
    expect(await page.locator("#modal-root").count()).toBe(0);
  });

  it("starts the box plot's mean ± SD switch off at every opening", async () => {
    const { page } = await ui.openFixture("charts/charts");
    await setSamples(page, [{ label: "標本 1", data: [["10", ""], ["10", ""], ["10", ""], ["40", ""]] }]);
    await page.click("button[data-chart=boxplot]");
    const toggle = page.getByText("平均±標準偏差で表示");
    // The value axis follows the drawn values: reaching further left moves the label "10" right.
    const tenAt = () =>
      page.evaluate(() => {
        const label = [...document.querySelectorAll("#modal-content svg[role=img] text")].find((t) => t.textContent === "10");
        return label ? label.getBoundingClientRect().x : NaN;
      });
    await page.waitForSelector("#modal-content svg[role=img] line", { state: "attached" });
    const fiveNumber = await tenAt();
    await toggle.click();
    expect(await page.locator("#modal-content input[type=checkbox]").isChecked()).toBe(true);
    const meanSd = await whenStable(page, tenAt);
    // Mean − SD (2.5) lies below the minimum 10.
    expect(meanSd).toBeGreaterThan(fiveNumber + 20);
    await page.keyboard.press("Escape");
    await page.click("button[data-chart=boxplot]");
    expect(await page.locator("#modal-content input[type=checkbox]").isChecked()).toBe(false);
  });
});
