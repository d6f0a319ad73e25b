// Values far outside a measuring range: the charts still draw, with finite geometry and labels,
// and the page keeps answering.
import { describe, expect, it } from "vitest";
import type { SampleRow } from "@/lib/state";
import { useUiSession } from "../rig";
import { setSamples } from "./helpers";

const ui = useUiSession();

/** Every drawing of the charts column: its panel titles, tick labels and any non-finite geometry. */
async function drawings(page: import("playwright-core").Page) {
  return page.evaluate(() => {
    const svgs = [...document.querySelectorAll("[data-testid=charts-column] svg[role=img]")];
    const badAttributes = svgs.flatMap((svg) =>
      [...svg.querySelectorAll("*")].flatMap((el) =>
        [...el.attributes].filter((a) => /NaN|Infinity/.test(a.value)).map((a) => `${el.tagName} ${a.name}=${a.value}`),
      ),
    );
    return {
      count: svgs.length,
      labels: svgs.flatMap((svg) => [...svg.querySelectorAll("text")].map((t) => t.textContent ?? "")),
      titles: [...document.querySelectorAll("[data-testid=charts-column] [class*=_title_]")].map((t) => t.textContent),
      badAttributes,
    };
  });
}

const rows = (...pairs: [string, string][]): SampleRow[] => pairs;

describe("charts of extreme values", () => {
  it.each([
    ["one length and width of 1e15", rows(["1e15", "1e15"])],
    ["1000000000000000 written out", rows(["1000000000000000", "3"], ["1000000000000000", "4"])],
    ["three rows of 1e300", rows(["1e300", "1e300"], ["1e300", "1e300"], ["1e300", "1e300"])],
    ["values near 1e20 one bin width apart", rows(["1e20", "2"], ["100000000000000000000.5", "3"])],
    ["from 1e-300 to 1e300", rows(["1e-300", "1e-300"], ["1e300", "1e300"])],
    ["tiny values", rows(["5e-324", "1e-320"], ["1e-320", "5e-324"])],
    ["negative values", rows(["-3.5", "-1e15"], ["-2", "-4"])],
    ["a span that overflows a double", rows(["-1.7e308", "1"], ["1.7e308", "2"], ["3", "4"])],
    ["an infinite value", rows(["1e999", "2"], ["4", "1e999"], ["5", "6"])],
  ])("%s", async (_name, data) => {
    const { page, errors } = await ui.openFixture("charts/charts", { viewport: { width: 1200, height: 800 } });
    await setSamples(page, [{ label: "標本 1", data }]);
    await page.waitForSelector("[data-testid=charts-column] svg[role=img]");
    // The page still answers: a later change draws again.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const drawn = await drawings(page);
    expect(drawn.count).toBeGreaterThan(0);
    expect(drawn.titles).toContain("Length");
    expect(drawn.badAttributes).toEqual([]);
    expect(drawn.labels.filter((label) => /NaN|Infinity/.test(label))).toEqual([]);
    await setSamples(page, [{ label: "標本 1", data: rows(["10", "5"], ["12", "6"]) }]);
    await expect.poll(async () => (await drawings(page)).labels.join(" ").includes("12")).toBe(true);
    expect(errors).toEqual([]);
  });
});
