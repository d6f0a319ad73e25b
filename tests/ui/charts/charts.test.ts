// The three charts in their cards: every sample drawn in its own colour.
import { describe, expect, it } from "vitest";
import { screenshotBothSchemes, useUiSession, whenStable } from "../rig";
import { setSamples, threeSamples } from "./helpers";

const ui = useUiSession();

const colors = ["var(--tn-purple)", "var(--tn-orange)", "var(--tn-blue)"];

/** Per card, per panel drawing: how many marks of each sample colour it holds. */
async function marksByColor(page: import("playwright-core").Page) {
  return page.evaluate((colors) => {
    const cards = [...document.querySelectorAll("[data-testid=charts-column] [class*=chartContent]")];
    return cards.map((card) =>
      [...card.querySelectorAll("svg[role=img]")]
        .filter((svg) => svg.getBoundingClientRect().width > 0)
        .map((svg) =>
          colors.map((color) => {
            const marks = [...svg.querySelectorAll("path, rect")].filter((el) => {
              const style = el.getAttribute("style") ?? "";
              return style.includes(`fill: ${color}`) || style.includes(`stroke: ${color}`);
            });
            // A scatter path holds one circle per point, each starting with a move.
            const points = marks.reduce((sum, el) => sum + (el.getAttribute("d")?.match(/M/g)?.length ?? 0), 0);
            return { elements: marks.length, rects: marks.filter((el) => el.tagName === "rect").length, points };
          }),
        ),
    );
  }, colors);
}

describe("chart cards", () => {
  it("draws every sample's points, areas and boxes in its colour", async () => {
    const { page, errors } = await ui.openFixture("charts/charts", { viewport: { width: 1200, height: 800 } });
    await setSamples(page, threeSamples);
    await page.waitForSelector("[data-testid=charts-column] svg[role=img]");
    const [scatter, boxplot, histogram] = await whenStable(page, () => marksByColor(page));

    expect(scatter).toHaveLength(1);
    expect(scatter[0].map((c) => c.points)).toEqual(threeSamples.map((s) => s.data.length));

    // Above 1000 px all three panels show; each sample has its two box halves in every panel.
    expect(boxplot).toHaveLength(3);
    for (const panel of boxplot) expect(panel.map((c) => c.rects)).toEqual([2, 2, 2]);

    expect(histogram).toHaveLength(3);
    for (const panel of histogram) for (const sample of panel) expect(sample.elements).toBeGreaterThanOrEqual(1);

    await screenshotBothSchemes(page, "charts-cards");
    expect(errors).toEqual([]);
  });

  it("leaves out the Q panel between 800 and 1000 px and shows nothing without valid rows", async () => {
    const { page } = await ui.openFixture("charts/charts", { viewport: { width: 900, height: 700 } });
    await setSamples(page, threeSamples);
    await page.waitForSelector("[data-testid=charts-column] svg[role=img]");
    const [, boxplot, histogram] = await whenStable(page, () => marksByColor(page));
    expect(boxplot).toHaveLength(2);
    expect(histogram).toHaveLength(2);

    await setSamples(page, [{ label: "標本 1", data: [["abc", "1"]] }, { label: "標本 2", data: [] }]);
    const titles = await whenStable(page, () => page.locator("[data-testid=charts-column] [class*=_title_]").allTextContents());
    // Only the card headers remain: no panel has data.
    expect(titles.filter((t) => ["Length", "Width", "Q Value"].includes(t))).toEqual([]);
  });

  it("draws a length-only sample on one centre line without a vertical axis", async () => {
    const { page } = await ui.openFixture("charts/charts");
    await setSamples(page, [{ label: "標本 1", data: [["3", ""], ["4", ""], ["5", ""]] }]);
    await page.waitForSelector("[data-testid=charts-column] svg[role=img]");
    await page.click("button[data-chart=scatter]");
    await page.waitForSelector("#modal-content svg[role=img] path[style*='--tn-purple']", { state: "attached" });
    const layout = await page.evaluate(() => {
      const svg = document.querySelector("#modal-content svg[role=img]")!;
      const height = Number(svg.getAttribute("height"));
      const d = svg.querySelector("path[style*='--tn-purple']")!.getAttribute("d")!;
      const ys = [...d.matchAll(/M[-\d.]+,([-\d.]+)/g)].map((m) => Number(m[1]));
      const labels = [...svg.querySelectorAll("text")].map((t) => t.textContent);
      return { height, ys, labels };
    });
    expect(layout.ys).toHaveLength(3);
    expect(new Set(layout.ys).size).toBe(1);
    // Centre of the plot rectangle: top padding 5, bottom padding 25.
    expect(layout.ys[0]).toBeCloseTo(5 + (layout.height - 30) / 2, 0);
    expect(layout.labels).toContain("3.0");
    expect(layout.labels).toContain("5.0");
  });

  it("keeps the points 50 px inside the dialog's plot rectangle", async () => {
    const { page } = await ui.openFixture("charts/charts");
    await setSamples(page, [{ label: "標本 1", data: [["10", "5"], ["20", "8"]] }]);
    await page.click("button[data-chart=scatter]");
    await page.waitForSelector("#modal-content svg[role=img] path[style*='--tn-purple']", { state: "attached" });
    const geometry = await whenStable(page, () => page.evaluate(() => {
      const svg = document.querySelector("#modal-content svg[role=img]")!;
      const d = svg.querySelector("path[style*='--tn-purple']")!.getAttribute("d")!;
      // Each circle's path starts one radius left of its centre.
      const centres = [...d.matchAll(/M([-\d.]+),([-\d.]+)/g)].map((m) => [Number(m[1]) + 5, Number(m[2])]);
      return { width: Number(svg.getAttribute("width")), height: Number(svg.getAttribute("height")), centres };
    }));
    const [low, high] = geometry.centres;
    // Dialog padding: top 5, bottom 25, left 35, right 10.
    expect(low[0]).toBeCloseTo(35 + 50, 0);
    expect(high[0]).toBeCloseTo(geometry.width - 10 - 50, 0);
    expect(low[1]).toBeCloseTo(geometry.height - 25 - 50, 0);
    expect(high[1]).toBeCloseTo(5 + 50, 0);
  });

  it("gives each panel title 26 px and each panel drawing a box of exactly its W × H", async () => {
    const { page } = await ui.openFixture("charts/charts", { viewport: { width: 1200, height: 800 } });
    await setSamples(page, threeSamples);
    await page.waitForSelector("[data-testid=charts-column] svg[role=img]");
    const panels = await whenStable(page, () => page.evaluate(() =>
      // A panel holds its drawing's container and, below it, its title; the scatter plot has none.
      [...document.querySelectorAll("[data-testid=charts-column] svg[role=img]")]
        .map((svg) => ({ svg, title: svg.closest(".VictoryContainer")!.nextElementSibling }))
        .filter(({ title }) => title)
        .map(({ svg, title }) => {
          const box = svg.closest(".VictoryContainer")!.getBoundingClientRect();
          return {
            title: Math.round(title!.getBoundingClientRect().height * 100) / 100,
            drawing: [Number(svg.getAttribute("width")), Number(svg.getAttribute("height"))],
            box: [box.width, box.height],
          };
        }),
    ));
    // Box plot and histogram, three panels each above 1000 px.
    expect(panels).toHaveLength(6);
    for (const panel of panels) {
      expect(panel.title).toBe(26);
      // Layout rounds to 1/64 px; the line gap of an inline drawing was 4 px.
      expect(panel.box[0]).toBeCloseTo(panel.drawing[0], 0);
      expect(panel.box[1]).toBeCloseTo(panel.drawing[1], 0);
    }
  });

  it("measures again after a burst of window resizes", async () => {
    const { page } = await ui.openFixture("charts/charts", { viewport: { width: 1000, height: 650 } });
    await setSamples(page, threeSamples);
    await page.waitForSelector("[data-testid=charts-column] svg[role=img]");
    const scatterWidth = () =>
      page.evaluate(() => {
        const content = document.querySelector("[data-testid=charts-column] [class*=chartContent]")!;
        return { drawing: Number(content.querySelector("svg[role=img]")!.getAttribute("width")), box: content.clientWidth };
      });
    await expect.poll(async () => (await scatterWidth()).drawing).toBe((await scatterWidth()).box);
    for (const width of [1100, 1200, 1300]) await page.setViewportSize({ width, height: 650 });
    await expect.poll(async () => {
      const { drawing, box } = await scatterWidth();
      return drawing === box && box > 1200;
    }).toBe(true);
  });
});
