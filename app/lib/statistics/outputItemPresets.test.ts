import { describe, expect, it } from "vitest";
import { defaultOutputItems } from "../state/constants";
import type { OutputItems } from "../state/types";
import { decimalsFromEntry, outputItemLabels, outputItemsPreset } from "./outputItemPresets";

const onSwitches = (items: OutputItems) => Object.entries(items).filter(([, on]) => on).map(([key]) => key);

describe("output item presets", () => {
  it.each<[string, number, boolean, boolean, string[]]>([
    ["no valid rows", 0, true, true, onSwitches(defaultOutputItems)],
    ["two columns", 5, false, false, onSwitches(defaultOutputItems)],
    ["lengths only", 3, true, false, ["length", "n", "meanLength"]],
    ["widths only", 3, false, true, ["width", "n", "meanWidth"]],
    ["all zeros: width-only applied last", 2, true, true, ["width", "n", "meanWidth"]],
  ])("%s", (_name, n, isOnlyLengths, isOnlyWidths, expected) => {
    const preset = outputItemsPreset({ n, isOnlyLengths, isOnlyWidths });
    expect(Object.keys(preset)).toEqual(Object.keys(defaultOutputItems));
    expect(onSwitches(preset)).toEqual(expected);
  });

  it("labels every switch in the order of the switches", () => {
    expect(Object.keys(outputItemLabels)).toEqual(Object.keys(defaultOutputItems));
  });
});

describe("decimals entry", () => {
  it.each<[string, number | undefined]>([
    ["1", 0],
    ["2", 1],
    ["4", 3],
    ["3.0", 2],
    ["", undefined],
    ["0", undefined],
    ["5", undefined],
    ["2.5", undefined],
    ["-1", undefined],
    ["abc", undefined],
  ])("%j keeps %s decimals", (entry, decimals) => {
    expect(decimalsFromEntry(entry)).toBe(decimals);
  });
});
