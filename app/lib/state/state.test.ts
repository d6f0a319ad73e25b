import { createStore } from "jotai";
import { describe, expect, it } from "vitest";
import {
  chartTitlesAtom,
  currentSampleIndexAtom,
  decimalPlacesAtom,
  defaultOutputItems,
  outputItemsAtom,
  sampleColors,
  samplesAtom,
  unitAtom,
  withSampleRows,
} from "./index";
import type { Sample } from "./index";

describe("initial state", () => {
  it("starts with one empty sample 標本 1 selected and the default settings", () => {
    const store = createStore();
    expect(store.get(samplesAtom)).toEqual([{ label: "標本 1", data: [] }]);
    expect(store.get(currentSampleIndexAtom)).toBe(0);
    expect(store.get(unitAtom)).toBe("\u03bcm");
    expect(store.get(decimalPlacesAtom)).toBe(1);
    expect(store.get(outputItemsAtom)).toEqual(defaultOutputItems);
    expect(store.get(chartTitlesAtom)).toEqual({
      scatter: "傾向を見る",
      boxplot: "標本を比較する",
      histogram: "分布を見る",
    });
  });

  it("turns on exactly the first seven output items", () => {
    expect(Object.values(defaultOutputItems)).toEqual([...Array(7).fill(true), ...Array(6).fill(false)]);
  });

  it("has eight sample colours", () => {
    expect(sampleColors).toHaveLength(8);
  });
});

describe("withSampleRows", () => {
  const samples: Sample[] = [
    { label: "標本 1", data: [["1", "2"]] },
    { label: "標本 2", data: [] },
  ];

  it("replaces only the selected sample and keeps the other records", () => {
    const next = withSampleRows(samples, 1, [["3", "4"]]);
    expect(next[0]).toBe(samples[0]);
    expect(next[1]).toEqual({ label: "標本 2", data: [["3", "4"]] });
    expect(samples[1].data).toEqual([]);
  });

  it("applies a function to the rows current at the moment of the write", () => {
    const store = createStore();
    store.set(samplesAtom, samples);
    store.set(samplesAtom, (prev) => withSampleRows(prev, 0, [...prev[0].data, ["", ""]]));
    store.set(samplesAtom, (prev) => withSampleRows(prev, 0, (rows) => rows.map((r, i) => (i === 0 ? ["9", "9"] : r))));
    expect(store.get(samplesAtom)[0].data).toEqual([
      ["9", "9"],
      ["", ""],
    ]);
  });

  it("leaves the list unchanged for a position that does not exist", () => {
    expect(withSampleRows(samples, 5, [])).toBe(samples);
  });

  it("leaves the list unchanged when the update gives back the same rows", () => {
    expect(withSampleRows(samples, 0, (rows) => rows)).toBe(samples);
  });
});
