import { describe, expect, it } from "vitest";
import { defaultOutputItems } from "../state/constants";
import type { OutputItems, SampleRow } from "../state/types";
import { computeSampleStatistics } from "./computeStatistics";
import { buildOutputText, splitMissingRuns } from "./outputText";

const workedExample: SampleRow[] = [
  ["10", "5"],
  ["12", "6"],
  ["11", "5.5"],
  ["13", "6.1"],
  ["15", "7"],
];
const noItems: OutputItems = Object.fromEntries(Object.keys(defaultOutputItems).map((k) => [k, false])) as unknown as OutputItems;
const allItems: OutputItems = Object.fromEntries(Object.keys(defaultOutputItems).map((k) => [k, true])) as unknown as OutputItems;
const only = (...keys: (keyof OutputItems)[]): OutputItems => ({ ...noItems, ...Object.fromEntries(keys.map((k) => [k, true])) });

const defaultText =
  "(10–)10.3–14.1(–15) × (5–)5.2–6.7(–7) μm, (n = 5, mean length = 12.2 ± 1.9, mean width = 5.9 ± 0.7, Q = 2–2.1, mean Q = 2.1 ± 0.1)";

describe("description text", () => {
  it.each<[string, SampleRow[], OutputItems, string]>([
    ["default switches", workedExample, { ...defaultOutputItems }, defaultText],
    [
      "all thirteen switches",
      workedExample,
      allItems,
      `${defaultText}, (seL = 0.9, seW = 0.3, 95% = 10.5–13.9 × 5.3–6.6, seQ = 0, 95%Q = 2–2.1)`,
    ],
    ["only n", workedExample, only("n"), "(n = 5)"],
    ["only length", workedExample, only("length"), "(10–)10.3–14.1(–15) μm"],
    ["only CIWidth", workedExample, only("CIWidth"), "(95% = 5.3–6.6)"],
    ["n and seL", workedExample, only("n", "seL"), "(n = 5), (seL = 0.9)"],
    ["every switch off", workedExample, noItems, ""],
    [
      "widths left empty",
      workedExample.map(([l]): SampleRow => [l, ""]),
      { ...defaultOutputItems },
      "(10–)10.3–14.1(–15) × # μm, (n = 5, mean length = 12.2 ± 1.9, mean width = # ± #, Q = #, mean Q = # ± #)",
    ],
    [
      "two rows",
      [
        ["10", "5"],
        ["12", "6"],
      ],
      { ...defaultOutputItems },
      "10–12 × 5–6 μm, (n = 2, mean length = 11 ± #, mean width = 5.5 ± #, Q = 2, mean Q = 2 ± #)",
    ],
    [
      "one row",
      [["10", "5"]],
      { ...defaultOutputItems },
      "10 × 5 μm, (n = 1, mean length = 10 ± #, mean width = 5 ± #, Q = 2, mean Q = 2 ± #)",
    ],
    [
      "no valid row",
      [],
      { ...defaultOutputItems },
      "# × # μm, (n = 0, mean length = # ± #, mean width = # ± #, Q = #, mean Q = # ± #)",
    ],
    [
      "a bracketed minimum above mean − SD and a constant width",
      [
        ["10", "5"],
        ["10", "5"],
        ["10", "5"],
        ["20", "5"],
      ],
      { ...defaultOutputItems },
      "(10–)7.5–17.5(–20) × 5 μm, (n = 4, mean length = 12.5 ± 5, mean width = 5 ± 0, Q = (2–)1.5–3.5(–4), mean Q = 2.5 ± 1)",
    ],
    [
      "negative lengths keep their minus signs",
      [
        ["-1", "5"],
        ["-2", "6"],
        ["-3", "5.5"],
      ],
      allItems,
      "-3–-1 × 5–6 μm, (n = 3, mean length = -2 ± 1, mean width = 5.5 ± 0.5, Q = -0.5–-0.2, mean Q = -0.4 ± 0.2), (seL = 0.6, seW = 0.3, 95% = -3.1–-0.9 × 4.9–6.1, seQ = 0.1, 95%Q = -0.6–-0.2)",
    ],
  ])("%s", (_name, rows, items, expected) => {
    expect(buildOutputText(computeSampleStatistics(rows, 1), items, "μm")).toBe(expected);
  });

  it("changes only the unit word with another unit", () => {
    const data = computeSampleStatistics(workedExample, 1);
    expect(buildOutputText(data, { ...defaultOutputItems }, "mm")).toBe(defaultText.replace("μm", "mm"));
  });

  it("keeps the minus of an exponent form and marks the hyphen of -Infinity", () => {
    const tiny = computeSampleStatistics([["-1e-7", "1"]], 3);
    expect(buildOutputText({ ...tiny, min: { ...tiny.min, length: -1e-7 } }, only("length"), "μm")).toBe("-1e-7 μm");
    const data = computeSampleStatistics(
      [
        ["-Infinity", "1"],
        ["1", "1"],
      ],
      1,
    );
    expect(buildOutputText(data, only("length"), "μm")).toBe("#Infinity–1 μm");
  });
});

describe("splitMissingRuns", () => {
  it.each<[string, string[]]>([
    ["# × # μm", ["#", " × ", "#", " μm"]],
    ["(n = 5)", ["(n = 5)"]],
    ["##", ["#", "#"]],
    ["", []],
  ])("%j", (text, runs) => {
    expect(splitMissingRuns(text)).toEqual(runs);
  });
});
