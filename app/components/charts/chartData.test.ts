import { describe, expect, it } from "vitest";
import type { Sample, SampleRow } from "@/lib/state";
import type { StatisticsData } from "@/lib/statistics";
import {
  binCounts,
  binRange,
  chooseBinWidth,
  computeHistogramData,
  maxBinCount,
  measureValues,
  scatterLayout,
  toBoxDatum,
  toScatterPoints,
} from "./chartData";

const sample = (rows: SampleRow[]): Sample => ({ label: "s", data: rows });
const lengths = (...values: number[]) => sample(values.map((v): SampleRow => [String(v), ""]));
const widths = (...values: number[]) => sample(values.map((v): SampleRow => ["", String(v)]));

const flags = (isOnlyLengths: boolean, isOnlyWidths: boolean) => ({ isOnlyLengths, isOnlyWidths }) as StatisticsData;

describe("scatterLayout", () => {
  it.each([
    ["both measures", [flags(false, false)], true],
    ["length-only and width-only mixed", [flags(true, false), flags(false, true)], true],
    ["length-only only", [flags(true, false), flags(true, true)], false],
    ["width-only only", [flags(false, true)], false],
    ["no valid row", [flags(true, true)], false],
  ])("%s", (_name, datas, twoDimensional) => {
    const samples = datas.map(() => sample([]));
    expect(scatterLayout(samples, datas).isTwoDimensional).toBe(twoDimensional);
  });

  it("leaves out rejected rows and puts widths on the horizontal line when every sample is width-only", () => {
    const rows: SampleRow[] = [["10", "5"], ["20", ""], ["abc", "3"]];
    expect(scatterLayout([sample(rows)], [flags(false, false)]).series).toEqual([[{ x: 10, y: 5 }]]);
    expect(scatterLayout([widths(3, 4), sample([])], [flags(false, true), flags(true, true)]).series).toEqual([
      [
        { x: 3, y: 0 },
        { x: 4, y: 0 },
      ],
      null,
    ]);
  });
});

describe("chooseBinWidth", () => {
  it.each([
    [0, 0.05],
    [1, 0.1],
    [2, 0.25],
    [3, 0.5],
    [5, 0.5],
    [6, 1],
    [10, 1],
    [11, 2],
    [20, 2],
    [21, 5],
    [50, 5],
    [51, 10],
  ])("range %d gives %d", (range, width) => {
    expect(chooseBinWidth(range)).toBe(width);
  });
});

describe("histogram bins", () => {
  it("bins 12.3, 12.7 and 13.4 into nine quarter bins from 12 to 14", () => {
    const values = measureValues("length", lengths(12.3, 12.7, 13.4));
    const range = binRange([values])!;
    expect(range).toEqual({ min: 12, max: 14, width: 0.25 });
    const counts = binCounts(values, range);
    expect(counts.map((p) => p.x)).toEqual([12, 12.25, 12.5, 12.75, 13, 13.25, 13.5, 13.75, 14]);
    expect(counts.map((p) => p.y)).toEqual([0, 1, 1, 0, 0, 1, 0, 0, 0]);
  });

  it("accumulates the starts, so 1.2 falls in the bin starting at 1.1", () => {
    const values = measureValues("length", lengths(...Array.from({ length: 11 }, (_, i) => (10 + i) / 10)));
    const counts = binCounts(values, binRange([values])!);
    expect(counts.map((p) => p.y)).toEqual([1, 2, 1, 1, 1, 1, 1, 1, 1, 1]);
    expect(counts.at(-1)!.x).toBe(1.9000000000000008);
  });

  it("gives a single bin to equal whole values", () => {
    const values = measureValues("width", widths(5, 5, 5));
    expect(binCounts(values, binRange([values])!)).toEqual([{ x: 5, y: 3 }]);
  });

  it("leaves out zero lengths and their Q but keeps the width", () => {
    const s = sample([["0", "4"], ["6", "3"]]);
    expect(measureValues("length", s)).toEqual([6]);
    expect(measureValues("width", s)).toEqual([4, 3]);
    expect(measureValues("q", s)).toEqual([2]);
  });

  it("shares one range across samples and gives empty lists where a sample has no values", () => {
    const data = computeHistogramData([widths(1, 2), lengths(3, 4)]);
    expect(data.length[0]).toEqual([]);
    expect(data.length[1].length).toBeGreaterThan(0);
    expect(data.width[1]).toEqual([]);
    expect(data.q).toEqual([[], []]);
  });

  it("gives every sample with values of a measure the same starts, from the ends of all samples together", () => {
    // Each sample alone would span a different range and so get bins of another width.
    const data = computeHistogramData([
      sample([
        ["10.5", "4"],
        ["12", "5"],
        ["19.5", "6"],
      ]),
      sample([
        ["31", "2.5"],
        ["39.2", "3"],
      ]),
      widths(5.5),
    ]);
    const starts = (bins: { x: number }[]) => bins.map((p) => p.x);
    const counts = (bins: { y: number }[]) => bins.map((p) => p.y);

    expect(data.length.map(starts)).toEqual([[10, 15, 20, 25, 30, 35, 40], [10, 15, 20, 25, 30, 35, 40], []]);
    expect(data.length.map(counts)).toEqual([[2, 1, 0, 0, 0, 0, 0], [0, 0, 0, 0, 1, 1, 0], []]);

    const widthStarts = [2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6];
    expect(data.width.map(starts)).toEqual([widthStarts, widthStarts, widthStarts]);
    expect(data.width.map(counts)).toEqual([
      [0, 0, 0, 0, 1, 0, 1, 0, 1],
      [0, 1, 1, 0, 0, 0, 0, 0, 0],
      [0, 0, 0, 0, 0, 0, 0, 1, 0],
    ]);

    // Q from 2.4 to 13.07: whole ends 2 and 14, width 2.
    expect(data.q.map(starts)).toEqual([[2, 4, 6, 8, 10, 12, 14], [2, 4, 6, 8, 10, 12, 14], []]);
    expect(data.q.map(counts)).toEqual([[3, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 2, 0], []]);
  });

  it("ends on infinite values and keeps the bin count bounded for huge spreads", () => {
    expect(measureValues("length", sample([["Infinity", ""], ["1", ""]]))).toEqual([1]);
    const range = binRange([[0, 1e9]])!;
    expect((range.max - range.min) / range.width).toBeLessThanOrEqual(1000);
  });
});

describe("histogram bins of extreme values", () => {
  // Each case ends with a bounded list of finite bins that counts every drawable value once.
  it.each([
    ["three lengths of 1e15", ["1e15", "1e15", "1e15"]],
    ["1000000000000000 written out", ["1000000000000000"]],
    ["three lengths of 1e300", ["1e300", "1e300", "1e300"]],
    ["equal values from 2^49, where a width of 0.05 is lost", ["562949953421312", "562949953421312"]],
    ["values across 2^50, where a width of 0.1 is lost part way", ["1125899906842623", "1125899906842624.5"]],
    ["values near 1e20 with a spread of 1e5", ["1e20", "100000000000000100000"]],
    ["from 1e-300 to 1e300", ["1e-300", "1e300"]],
    ["tiny values", ["5e-324", "1e-320"]],
    ["negative values", ["-3.5", "-1e15", "-2"]],
    ["equal values", ["5", "5", "5"]],
    ["a span that overflows a double", ["-1.7e308", "1.7e308", "3"]],
    ["an infinite value beside a finite one", ["1e999", "4"]],
  ])("%s", (_name, texts) => {
    const data = computeHistogramData([sample(texts.map((t): SampleRow => [t, ""]))]);
    const values = measureValues("length", sample(texts.map((t): SampleRow => [t, ""])));
    const bins = data.length[0];
    expect(bins.length).toBeLessThanOrEqual(2 * maxBinCount + 1);
    expect(bins.every((p) => Number.isFinite(p.x) && Number.isInteger(p.y) && p.y >= 0)).toBe(true);
    expect(bins.reduce((sum, p) => sum + p.y, 0)).toBe(values.length);
    for (let i = 1; i < bins.length; i++) expect(bins[i].x).toBeGreaterThan(bins[i - 1].x);
  });

  it("draws one bin, and so no area, where the width is lost against the values", () => {
    expect(computeHistogramData([lengths(1e15, 1e15, 1e15)]).length).toEqual([[{ x: 1e15, y: 3 }]]);
    expect(computeHistogramData([lengths(2 ** 49, 2 ** 49)]).length).toEqual([[{ x: 2 ** 49, y: 2 }]]);
  });

  it("keeps ordinary bins of large values whose width still counts", () => {
    const bins = computeHistogramData([lengths(1e299, 1e300)]).length[0];
    expect(bins.length).toBeGreaterThan(1);
    expect(bins.length).toBeLessThanOrEqual(maxBinCount + 2);
  });

  it("leaves values beyond 1e300 out of the histogram alone; the scatter points keep every valid row", () => {
    expect(measureValues("length", sample([["1.7e308", ""], ["2", ""]]))).toEqual([2]);
    expect(toScatterPoints(sample([["1e301", "1"], ["1e300", "1"]]))).toEqual([
      { x: 1e301, y: 1 },
      { x: 1e300, y: 1 },
    ]);
  });
});

describe("toBoxDatum", () => {
  const data = {
    boxPlotRaw: { length: { min: 2, q1: 4, median: 6, q3: 8, max: 10 } },
    meanSdRaw: { length: { min: 10, minSd: 2.5, mean: 17.5, maxSd: 32.5, max: 40 } },
  } as unknown as StatisticsData;

  it("takes the five-number or the mean ± SD summary, and nothing where absent", () => {
    expect(toBoxDatum(data, "length", 2, false)).toEqual({ x: 2, y: [2, 4, 6, 8, 10] });
    expect(toBoxDatum(data, "length", 2, true)).toEqual({ x: 2, y: [10, 2.5, 17.5, 32.5, 40] });
    expect(toBoxDatum(data, "width", 1, false)).toBeUndefined();
  });

  it("leaves out only values that are not numbers", () => {
    const huge = { boxPlotRaw: { length: { min: 2, q1: 2, median: 4, q3: 1e301, max: 1e301 } }, meanSdRaw: {} } as unknown as StatisticsData;
    expect(toBoxDatum(huge, "length", 1, false)).toEqual({ x: 1, y: [2, 2, 4, 1e301, 1e301] });
    const withNaN = { boxPlotRaw: { length: { min: 1, q1: NaN, median: 2, q3: NaN, max: 3 } }, meanSdRaw: {} } as unknown as StatisticsData;
    expect(toBoxDatum(withNaN, "length", 1, false)).toEqual({ x: 1, y: [1, 2, 3] });
  });
});
