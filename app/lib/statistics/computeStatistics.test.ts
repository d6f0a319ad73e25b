import { describe, expect, it } from "vitest";
import type { SampleRow } from "../state/types";
import { computeSampleStatistics, computeStatistics } from "./computeStatistics";
import { roundedStatisticKeys, type RoundedStatisticKey } from "./statisticRows";
import type { MeasureTriple, StatisticsData } from "./types";

const workedExample: SampleRow[] = [
  ["10", "5"],
  ["12", "6"],
  ["11", "5.5"],
  ["13", "6.1"],
  ["15", "7"],
];

const rowsOf = (...pairs: [string, string][]): SampleRow[] => pairs;
const triple = (length: MeasureTriple["length"], width: MeasureTriple["width"], q: MeasureTriple["q"]) => ({
  length,
  width,
  q,
});
const allMissing = triple("-", "-", "-");
const spreadKeys: RoundedStatisticKey[] = ["variance", "sd", "se", "cv", "min_sd", "max_sd", "min_95", "max_95"];

describe("worked example at one decimal", () => {
  const data = computeSampleStatistics(workedExample, 1);
  it.each<[RoundedStatisticKey, number, number, number]>([
    ["min", 10, 5, 2],
    ["max", 15, 7, 2.1],
    ["mean", 12.2, 5.9, 2.1],
    ["median", 12, 6, 2],
    ["q1", 11, 5.5, 2],
    ["q3", 13, 6.1, 2.1],
    ["iqr", 2, 0.6, 0.1],
    ["qd", 1, 0.3, 0.1],
    ["variance", 3.7, 0.6, 0],
    ["sd", 1.9, 0.7, 0.1],
    ["se", 0.9, 0.3, 0],
    ["cv", 15.8, 12.6, 3.7],
    ["min_sd", 10.3, 5.2, 2],
    ["max_sd", 14.1, 6.7, 2.1],
    ["min_95", 10.5, 5.3, 2],
    ["max_95", 13.9, 6.6, 2.1],
  ])("%s is %d / %d / %d", (key, length, width, q) => {
    expect(data[key]).toEqual(triple(length, width, q));
  });

  it("has n 5, no one-dimensional flag and the rounded correlation 1", () => {
    expect(data.n).toBe(5);
    expect(data.isOnlyLengths).toBe(false);
    expect(data.isOnlyWidths).toBe(false);
    expect(data.correlation).toEqual({ length: 1, width: " ", q: " " });
  });

  it("keeps its fields in the record's order", () => {
    expect(Object.keys(data)).toEqual([
      "n",
      "isOnlyLengths",
      "isOnlyWidths",
      "min",
      "max",
      "mean",
      "median",
      "q1",
      "q3",
      "iqr",
      "qd",
      ...spreadKeys,
      "correlation",
      "boxPlotRaw",
      "meanSdRaw",
    ]);
  });

  it("leaves the box plot summaries unrounded", () => {
    expect(data.boxPlotRaw.width).toEqual({ min: 5, q1: 5.5, median: 6, q3: 6.1, max: 7 });
    expect(data.meanSdRaw.length?.mean).toBe(12.2);
    expect(data.meanSdRaw.width?.mean).toBeCloseTo(5.92, 12);
    expect(data.meanSdRaw.width?.mean).not.toBe(5.9);
  });

  it("rebuilds the rounded values for other decimals but not the summaries", () => {
    const three = computeSampleStatistics(workedExample, 3);
    expect(three.mean.width).toBe(5.92);
    expect(three.sd.length).toBe(1.924);
    expect(three.correlation.length).toBe(0.989);
    expect(three.boxPlotRaw).toEqual(data.boxPlotRaw);
    expect(three.meanSdRaw).toEqual(data.meanSdRaw);
  });
});

describe("quantiles of 1 … n", () => {
  it.each<[number, number, number, number]>([
    [1, 1, 1, 1],
    [2, 1, 1.5, 2],
    [3, 1, 2, 3],
    [4, 1.5, 2.5, 3.5],
    [5, 2, 3, 4],
    [6, 2, 3.5, 5],
    [7, 2, 4, 6],
    [8, 2.5, 4.5, 6.5],
  ])("n = %d: %d / %d / %d", (n, q1, median, q3) => {
    // Reversed row order: the quantiles must not depend on it.
    const rows = Array.from({ length: n }, (_, i): SampleRow => [String(n - i), "1"]);
    const data = computeSampleStatistics(rows, 3);
    expect([data.q1.length, data.median.length, data.q3.length]).toEqual([q1, median, q3]);
  });
});

describe("records with few or one-dimensional rows", () => {
  const empty: Partial<StatisticsData> = {
    n: 0,
    isOnlyLengths: true,
    isOnlyWidths: true,
    correlation: { length: "-", width: " ", q: " " },
    boxPlotRaw: {},
    meanSdRaw: {},
  };

  it.each<[string, SampleRow[]]>([
    ["no rows", []],
    ["only invalid rows", rowsOf(["", ""], ["abc", "1"], ["1", "x"])],
  ])("%s: n 0, both flags, every statistic missing", (_name, rows) => {
    const data = computeSampleStatistics(rows, 1);
    expect(data).toMatchObject(empty);
    for (const key of roundedStatisticKeys) expect(data[key]).toEqual(allMissing);
  });

  it("zeros in both columns: both flags with n > 0, every statistic missing", () => {
    const data = computeSampleStatistics(rowsOf(["0", "0"], ["0", "0"], ["0", "0"]), 1);
    expect(data).toMatchObject({ ...empty, n: 3 });
    for (const key of roundedStatisticKeys) expect(data[key]).toEqual(allMissing);
  });

  it("one row (10, 5): centre statistics, zero ranges, no spread and no correlation", () => {
    const data = computeSampleStatistics(rowsOf(["10", "5"]), 1);
    for (const key of ["min", "max", "mean", "median", "q1", "q3"] as const) expect(data[key]).toEqual(triple(10, 5, 2));
    expect(data.iqr).toEqual(triple(0, 0, 0));
    expect(data.qd).toEqual(triple(0, 0, 0));
    for (const key of spreadKeys) expect(data[key]).toEqual(allMissing);
    expect(data.correlation.length).toBe("-");
    expect(data.meanSdRaw.q).toEqual({ min: 2, minSd: 2, mean: 2, maxSd: 2, max: 2 });
  });

  it("two rows: no spread, quartiles are the two values, correlation from two rows", () => {
    const data = computeSampleStatistics(rowsOf(["10", "5"], ["12", "6"]), 1);
    expect(data.q1).toEqual(triple(10, 5, 2));
    expect(data.q3).toEqual(triple(12, 6, 2));
    expect(data.median).toEqual(triple(11, 5.5, 2));
    expect(data.iqr).toEqual(triple(2, 1, 0));
    expect(data.qd).toEqual(triple(1, 0.5, 0));
    for (const key of spreadKeys) expect(data[key]).toEqual(allMissing);
    expect(data.correlation.length).toBe(1);
    expect(computeSampleStatistics(rowsOf(["10", "5"], ["12", "4"]), 1).correlation.length).toBe(-1);
  });

  it("two rows with one constant measure: the correlation is NaN", () => {
    expect(computeSampleStatistics(rowsOf(["10", "5"], ["12", "5"]), 1).correlation.length).toBeNaN();
  });

  it.each<[string, SampleRow[]]>([
    ["empty", rowsOf(["10", ""], ["12", ""], ["11", ""], ["13", ""], ["15", ""])],
    ["zero", rowsOf(["10", "0"], ["12", "0"], ["11", "0"], ["13", "0"], ["15", "0"])],
  ])("widths all %s: length only", (_name, rows) => {
    const data = computeSampleStatistics(rows, 1);
    expect(data.n).toBe(5);
    expect(data.isOnlyLengths).toBe(true);
    expect(data.isOnlyWidths).toBe(false);
    expect(data.mean).toEqual(triple(12.2, "-", "-"));
    expect(data.sd).toEqual(triple(1.9, "-", "-"));
    expect(data.correlation.length).toBe("-");
    expect(Object.keys(data.boxPlotRaw)).toEqual(["length"]);
    expect(Object.keys(data.meanSdRaw)).toEqual(["length"]);
  });

  it("lengths all empty: width only", () => {
    const data = computeSampleStatistics(rowsOf(["", "5"], ["", "6"], ["", "7"]), 1);
    expect(data.isOnlyWidths).toBe(true);
    expect(data.isOnlyLengths).toBe(false);
    expect(data.mean).toEqual(triple("-", 6, "-"));
    expect(data.sd).toEqual(triple("-", 1, "-"));
    expect(Object.keys(data.boxPlotRaw)).toEqual(["width"]);
  });

  it("negative values are ordinary values", () => {
    const data = computeSampleStatistics(rowsOf(["-1", "5"], ["-2", "6"], ["-3", "5.5"]), 1);
    expect(data.min).toEqual(triple(-3, 5, -0.5));
    expect(data.mean).toEqual(triple(-2, 5.5, -0.4));
    expect(data.sd).toEqual(triple(1, 0.5, 0.2));
  });
});

describe("degenerate arithmetic", () => {
  it("a width of 0 among non-zero widths makes Q infinite: maximum Infinity, mean and spread NaN", () => {
    const data = computeSampleStatistics(rowsOf(["10", "5"], ["12", "0"], ["11", "5"]), 1);
    expect(data.max.q).toBe(Infinity);
    expect(data.mean.q).toBeNaN();
    expect(data.sd.q).toBeNaN();
    expect(data.cv.q).toBeNaN();
    expect(data.min.q).toBe(2);
  });

  it("a 0 / 0 row after the first leaves the minimum and maximum scan unchanged", () => {
    const data = computeSampleStatistics(rowsOf(["10", "5"], ["0", "0"], ["12", "4"]), 1);
    expect(data.min.q).toBe(2);
    expect(data.max.q).toBe(3);
    expect(data.mean.q).toBeNaN();
    // NaN ranks above every number in the ordered values: 2, 3, NaN.
    expect(data.q1.q).toBe(2);
    expect(data.median.q).toBe(3);
    expect(data.q3.q).toBeNaN();
  });

  it("a mean of exactly 0 makes the coefficient of variation infinite or undefined", () => {
    const data = computeSampleStatistics(rowsOf(["-1", "1"], ["0", "1"], ["1", "1"]), 1);
    expect(data.cv.length).toBe(Infinity);
    const zeroSpread = computeSampleStatistics(rowsOf(["0", "1"], ["0", "2"], ["0.0", "3"], ["1", "1"], ["-1", "1"]), 1);
    expect(zeroSpread.mean.length).toBe(0);
    expect(zeroSpread.cv.length).toBe(Infinity);
  });

  it("a constant measure has sd 0 and a NaN correlation", () => {
    const data = computeSampleStatistics(rowsOf(["10", "5"], ["12", "5"], ["11", "5"]), 1);
    expect(data.sd.width).toBe(0);
    expect(data.cv.width).toBe(0);
    expect(data.correlation.length).toBeNaN();
  });
});

describe("compensated summation", () => {
  it("keeps the 1 among 1e16 and −1e16", () => {
    const data = computeSampleStatistics(rowsOf(["1e16", ""], ["1", ""], ["-1e16", ""]), 1);
    expect(data.mean.length).toBe(0.3);
    expect(data.meanSdRaw.length?.mean).toBe(1 / 3);
  });
});

describe("the record list", () => {
  it("has one record per sample in sample order, and reuses nothing across decimals", () => {
    const samples = [
      { label: "a", data: workedExample },
      { label: "b", data: [] },
    ];
    const list = computeStatistics(samples, 1);
    expect(list.map((d) => d.n)).toEqual([5, 0]);
    const again = computeStatistics(samples, 2);
    expect(again[0]).not.toBe(list[0]);
    expect(again[0].mean.width).toBe(5.92);
    // An edit of one sample leaves the other sample's record as it was.
    const edited = computeStatistics([samples[0], { label: "b", data: [["1", "2"]] }], 2);
    expect(edited[0]).toBe(again[0]);
    expect(edited[1].n).toBe(1);
  });
});
