// A value of 1e301 beside ordinary ones in the chart cards: the scatter plot draws every row and
// the box plot draws the real quartiles, with finite geometry throughout.
import { describe, expect, it } from "vitest";
import { useUiSession, whenStable } from "../rig";
import { setSamples } from "./helpers";

const ui = useUiSession();

/** The first sample's marks in the scatter card and in the box plot's Length panel. */
async function drawn(page: import("playwright-core").Page) {
  return page.evaluate(() => {
    const color = "var(--tn-purple)";
    const cards = [...document.querySelectorAll("[data-testid=charts-column] [class*=chartContent]")];
    const ofColor = (svg: Element, selector: string) =>
      [...svg.querySelectorAll(selector)].filter((el) => (el.getAttribute("style") ?? "").includes(color));
    const scatter = cards[0].querySelector("svg[role=img]")!;
    const lengthPanel = cards[1].querySelector("svg[role=img]")!;
    const number = (el: Element, name: string) => Number(el.getAttribute(name));
    const rects = ofColor(lengthPanel, "rect").map((r) => ({ left: number(r, "x"), right: number(r, "x") + number(r, "width") }));
    const lineEnds = ofColor(lengthPanel, "line").flatMap((l) => [number(l, "x1"), number(l, "x2")]);
    const everything = [...cards[0].querySelectorAll("*"), ...cards[1].querySelectorAll("*")];
    return {
      points: ofColor(scatter, "path").reduce((sum, p) => sum + (p.getAttribute("d")?.match(/M/g)?.length ?? 0), 0),
      rects,
      lineEnds,
      bad: everything.flatMap((el) => [...el.attributes].filter((a) => /NaN|Infinity/.test(a.value)).map((a) => `${el.tagName} ${a.name}`)),
    };
  });
}

describe("charts of a value of 1e301", () => {
  it("rows (1e301, 5), (2, 3), (4, 6): three scatter points and a box from the real quartiles", async () => {
    const { page, errors } = await ui.openFixture("charts/charts", { viewport: { width: 1200, height: 800 } });
    await setSamples(page, [{ label: "標本 1", data: [["1e301", "5"], ["2", "3"], ["4", "6"]] }]);
    const seen = await whenStable(page, () => drawn(page));
    expect(seen.points).toBe(3);
    expect(seen.bad).toEqual([]);

    // The lengths' five numbers are 2, 2, 4, 1e301, 1e301: two rectangles, q1 to the median and
    // the median to q3. On an axis to 1e301, 2 and 4 are one spot at the left, and q3 stands with
    // the maximum at the right end; leaving 1e301 out would draw the box from 2, 2, 4 instead.
    expect(seen.rects).toHaveLength(2);
    const [low, high] = [Math.min(...seen.lineEnds), Math.max(...seen.lineEnds)];
    const [q1ToMedian, medianToQ3] = [...seen.rects].sort((a, b) => a.right - b.right);
    expect(high - low).toBeGreaterThan(100);
    expect(Math.abs(q1ToMedian.left - low)).toBeLessThan(1);
    expect(Math.abs(q1ToMedian.right - low)).toBeLessThan(1);
    expect(Math.abs(medianToQ3.left - low)).toBeLessThan(1);
    expect(Math.abs(medianToQ3.right - high)).toBeLessThan(1);
    expect(errors).toEqual([]);
  });
});
