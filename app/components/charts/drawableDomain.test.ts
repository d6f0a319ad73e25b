import { scaleLinear } from "victory-vendor/d3-scale";
import { describe, expect, it } from "vitest";
import type { Point } from "./chartData";
import { framePadding, panelDomainPadding, scatterDomainPadding } from "./chartFrame";
import { canDrawDomain, drawableBound, fitBoxes, fitScatter, paddedDomain, type DrawingFrame } from "./drawableDomain";

const largest = Number.MAX_VALUE;

const scatterCard: DrawingFrame = { width: 600, height: 400, padding: framePadding.scatter2d.card, domainPadding: scatterDomainPadding };
const scatterDialog: DrawingFrame = { width: 900, height: 500, padding: framePadding.scatter2d.dialog, domainPadding: scatterDomainPadding };
const boxCard: DrawingFrame = { width: 300, height: 200, padding: framePadding.boxplot.card, domainPadding: panelDomainPadding, horizontal: true };

/** The axis as the chart draws it: its padded domain, the scale onto its pixels and the tick labels. */
function drawnAxis(domain: [number, number], axis: "x" | "y", frame: DrawingFrame) {
  const padded = paddedDomain(domain, axis, frame);
  const { width, height, padding } = frame;
  const alongWidth = (axis === "x") !== !!frame.horizontal;
  const range = alongWidth ? [padding.left, width - padding.right] : [height - padding.bottom, padding.top];
  const scale = scaleLinear().domain(padded).range(range);
  const ticks = scale.ticks(5);
  return { padded, scale, ticks, labels: ticks.map(scale.tickFormat(5)), range };
}

function expectDrawable(values: number[], domain: [number, number], axis: "x" | "y", frame: DrawingFrame) {
  const { padded, scale, ticks, labels, range } = drawnAxis(domain, axis, frame);
  expect(padded.every(Number.isFinite)).toBe(true);
  expect(ticks.length).toBeGreaterThan(0);
  expect(ticks.every(Number.isFinite)).toBe(true);
  expect(labels.filter((label) => /NaN|Infinity/.test(label))).toEqual([]);
  const [from, to] = [Math.min(...range), Math.max(...range)];
  for (const value of values) {
    const pixel = scale(value);
    expect(pixel).toBeGreaterThanOrEqual(from - 1e-6);
    expect(pixel).toBeLessThanOrEqual(to + 1e-6);
  }
}

const points = (...pairs: [number, number][]): Point[] => pairs.map(([x, y]) => ({ x, y }));

describe("scatter points of very large values", () => {
  it.each<[string, Point[], DrawingFrame, Point[]]>([
    // name, the points of one sample, the drawing, the points drawn
    ["1e301 beside small values", points([1e301, 5], [2, 3], [4, 6]), scatterCard, points([1e301, 5], [2, 3], [4, 6])],
    ["1e300 on both axes", points([1e300, 1e300], [1, 2]), scatterCard, points([1e300, 1e300], [1, 2])],
    ["1e306 from near 0", points([1e306, 5], [2, 3]), scatterCard, points([1e306, 5], [2, 3])],
    // Padding a domain that starts near 0 multiplies the span by the 50 px first: 5e308.
    ["1e307 from near 0", points([1e307, 5], [2, 3], [4, 6]), scatterCard, points([2, 3], [4, 6])],
    // Away from 0 only the span is multiplied: a span of 1e306 pads finitely, one of 5e306 does not.
    ["1e307 to 1.1e307", points([1e307, 5], [1.1e307, 3]), scatterCard, points([1e307, 5], [1.1e307, 3])],
    ["1e307 to 1.1e307 in the dialog", points([1e307, 5], [1.1e307, 3]), scatterDialog, points([1e307, 5], [1.1e307, 3])],
    ["5e306 to 1e307", points([1e307, 5], [5e306, 3], [7e306, 4]), scatterCard, points([5e306, 3], [7e306, 4])],
    ["the largest double", points([largest, 5], [2, 3], [4, 6]), scatterCard, points([2, 3], [4, 6])],
    ["the largest double alone", points([largest, largest]), scatterCard, points([largest, largest])],
    ["a span across the largest doubles", points([-1.7e308, 1], [1.7e308, 2], [3, 4]), scatterCard, points([3, 4])],
    ["a width of 1e307 leaves its row out, the lengths stay", points([10, 1e307], [12, 5], [14, 6]), scatterCard, points([12, 5], [14, 6])],
    ["an infinite value", points([Infinity, 2], [4, -Infinity], [5, 6]), scatterCard, points([5, 6])],
  ])("%s", (_name, sample, frame, drawn) => {
    const fitted = fitScatter([sample, null], true, frame);
    expect(fitted.series).toEqual([drawn, null]);
    expectDrawable(drawn.map((p) => p.x), fitted.domain.x, "x", frame);
    expectDrawable(drawn.map((p) => p.y), fitted.domain.y, "y", frame);
  });

  it("keeps the very lists of an ordinary drawing, so nothing is drawn again", () => {
    const series = [points([1e301, 5], [2, 3])];
    expect(fitScatter(series, true, scatterCard).series).toBe(series);
  });

  it("one-dimensional layout: the lengths decide alone, on the fixed vertical domain", () => {
    const fitted = fitScatter([points([1e301, 0], [2, 0], [largest, 0])], false, scatterCard);
    expect(fitted.series).toEqual([points([1e301, 0], [2, 0])]);
    expect(fitted.domain.y).toEqual([-10, 10]);
    expectDrawable([1e301, 2], fitted.domain.x, "x", scatterCard);
  });
});

describe("box plot panels of very large values", () => {
  it.each<[string, number[][], number[][]]>([
    // name, the five values of each sample's box, what each box is drawn from
    ["lengths 1e301, 2 and 4: the real quartiles", [[2, 2, 4, 1e301, 1e301]], [[2, 2, 4, 1e301, 1e301]]],
    ["around 1e300", [[9e299, 1e300, 1.1e300, 1.2e300, 1.3e300]], [[9e299, 1e300, 1.1e300, 1.2e300, 1.3e300]]],
    // From near 0 the 20 px padding multiplies first: 2e308 overflows, 1e308 does not.
    ["1e307 from near 0", [[2, 3, 4, 5e306, 1e307]], [[2, 3, 4, 5e306]]],
    ["the largest double in a second sample", [[1, 2, 3, 4, 5], [2, 3, largest, largest, largest]], [[1, 2, 3, 4, 5], [2, 3]]],
    ["a box all of the largest double", [[1, 2, 3, 4, 5], [largest, largest, largest, largest, largest]], [[1, 2, 3, 4, 5]]],
  ])("%s", (_name, boxes, drawn) => {
    const fitted = fitBoxes(
      boxes.map((y, i) => ({ x: i + 1, y })),
      boxCard,
    );
    expect(fitted.data.map((datum) => datum.y)).toEqual(drawn);
    expectDrawable(drawn.flat(), fitted.domain, "y", boxCard);
  });
});

describe("drawableBound", () => {
  it.each<[string, number[], DrawingFrame, number]>([
    ["ordinary values", [1, 2, 3], scatterCard, Infinity],
    ["1e307 from near 0 gives way to the next largest", [2, 1e306, 1e307], scatterCard, 1e306],
    ["equal magnitudes of both signs go together", [-largest, largest, 3], scatterCard, 3],
    ["nothing fits", [-largest, largest], scatterCard, -1],
    ["a plot narrower than its padding still pads finitely", [2, 1e300], { ...scatterCard, width: 60 }, Infinity],
  ])("%s", (_name, values, frame, bound) => {
    expect(drawableBound(values, "x", frame)).toBe(bound);
  });

  it("agrees with the padded domain", () => {
    expect(canDrawDomain([2, 1e306], "x", scatterCard)).toBe(true);
    expect(canDrawDomain([2, 1e307], "x", scatterCard)).toBe(false);
    expect(canDrawDomain([1e307, 1.1e307], "x", scatterCard)).toBe(true);
    expect(canDrawDomain([5e306, 1e307], "x", scatterCard)).toBe(false);
    expect(canDrawDomain([-largest, largest], "y", boxCard)).toBe(false);
  });
});
