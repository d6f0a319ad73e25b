// The charts on the real page: cards beside the result card, the narrow-window layouts.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshotBothSchemes, useUiSession, whenStable } from "../rig";
import { threeSamples } from "./helpers";

const ui = useUiSession();

/** Pastes the rows into the page as the clipboard would, one sample's rows at a time, and waits until the page took them. */
async function pasteRows(page: Page, rows: string[][]) {
  // The page empties the selected sample once when it is first shown (the rig opens it once
  // that has run); paste after that.
  await page.getByText("数値を入力またはペースト").waitFor();
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData("text/plain", text);
    document.body.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, rows.map((row) => row.join("\t")).join("\n"));
  await expect.poll(() => page.getByTestId("output-text").textContent()).toContain(`n = ${rows.length},`);
}

const column = (page: Page) => page.locator("[data-testid=charts-column]");

async function drawingSizes(page: Page) {
  return page.evaluate(() =>
    [...document.querySelectorAll("[data-testid=charts-column] svg[role=img]")].map((svg) => {
      const box = svg.getBoundingClientRect();
      return { width: Math.round(box.width), height: Math.round(box.height) };
    }),
  );
}

describe("charts on the page", () => {
  it("shows the three cards beside the result card at the start size", async () => {
    const { page, errors } = await ui.open("/");
    await pasteRows(page, threeSamples[0].data);
    await column(page).locator("svg[role=img]").first().waitFor();
    await whenStable(page, () => drawingSizes(page));
    const titles = await column(page).locator("h2").allTextContents();
    expect(titles).toEqual(["傾向を見る", "標本を比較する", "分布を見る"]);
    await screenshotBothSchemes(page, "charts-page-1000x650");
    // At 1000 px the Q panels give way: scatter, then two panels each.
    const shown = (await drawingSizes(page)).filter((size) => size.width > 0);
    expect(shown, JSON.stringify(shown)).toHaveLength(5);
    expect(shown.every((size) => size.width > 50 && size.height > 50), JSON.stringify(shown)).toBe(true);
    expect(errors).toEqual([]);
  });

  it("pages between result and charts at 800 × 600, measuring the charts when they are shown", async () => {
    const { page } = await ui.open("/", { viewport: { width: 800, height: 600 } });
    await pasteRows(page, threeSamples[0].data);
    expect(await column(page).isVisible()).toBe(false);
    const [left, right] = await page.locator("nav button").all();
    expect(await left.isDisabled()).toBe(true);
    await right.click();
    await column(page).locator("svg[role=img]").first().waitFor();
    await whenStable(page, () => drawingSizes(page));
    expect(await right.isDisabled()).toBe(true);
    await screenshotBothSchemes(page, "charts-page-800x600");
    const sizes = await drawingSizes(page);
    // Scatter, then three box-plot and three histogram panels: at 710–800 px the Q panel shows.
    expect(sizes).toHaveLength(7);
    expect(sizes.every((size) => size.width > 100 && size.height > 40), JSON.stringify(sizes)).toBe(true);
  });

  it("reduces the cards to their headers at 600 × 400, and a click anywhere on one opens it", async () => {
    const { page } = await ui.open("/", { viewport: { width: 600, height: 400 } });
    await pasteRows(page, threeSamples[0].data);
    await page.locator("nav button").nth(1).click();
    await column(page).waitFor();
    const contents = await column(page).locator("[class*=chartContent]").evaluateAll((els) =>
      els.map((el) => getComputedStyle(el).display),
    );
    expect(contents).toEqual(["none", "none", "none"]);
    await screenshotBothSchemes(page, "charts-page-600x400");
    const card = column(page).locator("[data-chart-link=histogram]");
    const box = (await card.boundingBox())!;
    await page.mouse.click(box.x + 10, box.y + box.height - 6);
    await page.waitForSelector("#modal-content svg[role=img]");
    await whenStable(page, () => page.locator("#modal-content svg[role=img]").count());
    expect(await page.evaluate(() => document.querySelector("#modal-root h2")?.firstChild?.textContent)).toBe("分布を見る");
    // The dialog always shows all three panels.
    expect(await page.locator("#modal-content svg[role=img]").count()).toBe(3);
    await screenshotBothSchemes(page, "charts-dialog-600x400");
  });

  it("moves an edited point to its new values, also when the axis ends stay where they were", async () => {
    const { page } = await ui.open("/");
    await pasteRows(page, [
      ["10", "5"],
      ["15", "6"],
      ["20", "8"],
    ]);
    // Each circle of the card's scatter path starts one radius left of its centre.
    const centres = () =>
      page.evaluate(() => {
        const d = document.querySelector("[data-testid=charts-column] svg[role=img] path[style*='--tn-purple']")?.getAttribute("d") ?? "";
        return [...d.matchAll(/M([-\d.]+),([-\d.]+)/g)].map((m) => [Number(m[1]) + 5, Number(m[2])]);
      });
    await column(page).locator("svg[role=img]").first().waitFor();
    const [low, , high] = await whenStable(page, centres);

    // The middle row moves inside the ends 10–20 × 5–8, so neither axis changes.
    await page.locator('input[data-column="length"]').nth(1).fill("12");
    await page.locator('input[data-column="width"]').nth(1).fill("7");
    await page.getByText("計測データ").click();
    await expect.poll(() => page.getByTestId("output-text").textContent()).toContain("mean length = 14 ± 5.3, mean width = 6.7 ±");

    const after = await whenStable(page, centres);
    expect(after).toHaveLength(3);
    const near = (a: number, b: number) => expect(Math.abs(a - b)).toBeLessThan(0.5);
    near(after[0][0], low[0]);
    near(after[2][1], high[1]);
    near(after[1][0], low[0] + ((12 - 10) / (20 - 10)) * (high[0] - low[0]));
    near(after[1][1], low[1] + ((7 - 5) / (8 - 5)) * (high[1] - low[1]));
  });

  // 83 characters: longer than any card is wide.
  const longTitle = "A very long chart title that keeps going well past the width of any card in the window";

  async function renameScatter(page: Page, title: string) {
    await page.click("button[data-chart=scatter]");
    await page.locator("#modal-root h2 button").click();
    // The editor selects its whole text once it has the focus; typing then replaces it.
    await expect
      .poll(() =>
        page.evaluate(() => {
          const input = document.activeElement as HTMLInputElement | null;
          return input?.tagName === "INPUT" && input.selectionEnd! - input.selectionStart! === input.value.length;
        }),
      )
      .toBe(true);
    await page.keyboard.type(title);
    await page.keyboard.press("Enter");
    await page.keyboard.press("Escape");
    await expect.poll(() => page.locator("#modal-root").count()).toBe(0);
  }

  it.each([
    [1200, 800],
    [1000, 650],
    [900, 700],
    [800, 600],
    [600, 400],
  ])("cuts a long title with an ellipsis on one line inside a %i × %i window", async (width, height) => {
    const { page } = await ui.open("/", { viewport: { width, height } });
    await pasteRows(page, threeSamples[0].data);
    if (width <= 800) await page.locator("nav button").nth(1).click();
    await column(page).waitFor();
    await renameScatter(page, longTitle);
    const layout = await page.evaluate(() => {
      const text = document.querySelector("[data-testid=charts-column] [class*=chartTitleText]") as HTMLElement;
      const button = document.querySelector("button[data-chart=scatter]")!.getBoundingClientRect();
      const column = document.querySelector("[data-testid=charts-column]")!.getBoundingClientRect();
      return {
        text: text.textContent,
        cut: text.scrollWidth > text.clientWidth,
        lineHeight: text.getBoundingClientRect().height,
        fontSize: parseFloat(getComputedStyle(text).fontSize),
        textRight: text.getBoundingClientRect().right,
        buttonRight: button.right,
        columnRight: column.right,
        documentWidth: document.documentElement.scrollWidth,
      };
    });
    expect(layout.text).toBe(longTitle);
    expect(layout.cut).toBe(true);
    expect(layout.lineHeight).toBeLessThan(layout.fontSize * 2);
    expect(layout.documentWidth).toBeLessThanOrEqual(width);
    expect(layout.columnRight).toBeLessThanOrEqual(width);
    expect(layout.buttonRight).toBeLessThanOrEqual(width);
    expect(layout.textRight).toBeLessThanOrEqual(layout.buttonRight);
    if (width === 1000) await screenshotBothSchemes(page, "charts-page-long-title");
  });
});
