import { describe, expect, it } from "vitest";
import { defaultOutputItems } from "../state/constants";
import type { OutputItems, SampleRow } from "../state/types";
import { computeSampleStatistics } from "./computeStatistics";
import { decimalsFromEntry } from "./outputItemPresets";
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

describe("figures of the description text at every decimals setting", () => {
  const negativeLengths: SampleRow[] = [
    ["-1", "5"],
    ["-2", "6"],
    ["-3", "5.5"],
  ];
  // Exact binary halves at one place or another: rounded toward positive infinity, below zero too.
  const halves: SampleRow[] = [
    ["-0.0625", "2.5"],
    ["3.125", "-1.25"],
  ];
  // 1.005 × 100 lies below the half, 1.45 × 10 and 4.35 × 10 land on it; 0.29 becomes 3 ÷ 10.
  const offHalves: SampleRow[] = [
    ["1.005", "0.29"],
    ["1.45", "4.35"],
  ];
  const defaults = { ...defaultOutputItems };

  // Each row: the texts when the settings field names the decimal place 1, 2, 3 and 4.
  const table: [string, SampleRow[], OutputItems, string[]][] = [
    [
      "the worked example, all switches",
      workedExample,
      allItems,
      [
        "10–14(–15) × 5–7 μm, (n = 5, mean length = 12 ± 2, mean width = 6 ± 1, Q = 2, mean Q = 2 ± 0), (seL = 1, seW = 0, 95% = 11–14 × 5–7, seQ = 0, 95%Q = 2)",
        "(10–)10.3–14.1(–15) × (5–)5.2–6.7(–7) μm, (n = 5, mean length = 12.2 ± 1.9, mean width = 5.9 ± 0.7, Q = 2–2.1, mean Q = 2.1 ± 0.1), (seL = 0.9, seW = 0.3, 95% = 10.5–13.9 × 5.3–6.6, seQ = 0, 95%Q = 2–2.1)",
        "(10–)10.28–14.12(–15) × (5–)5.17–6.67(–7) μm, (n = 5, mean length = 12.2 ± 1.92, mean width = 5.92 ± 0.75, Q = (2–)1.98–2.13(–2.14), mean Q = 2.05 ± 0.08), (seL = 0.86, seW = 0.33, 95% = 10.51–13.89 × 5.27–6.57, seQ = 0.03, 95%Q = 1.99–2.12)",
        "(10–)10.276–14.124(–15) × (5–)5.174–6.666(–7) μm, (n = 5, mean length = 12.2 ± 1.924, mean width = 5.92 ± 0.746, Q = (2–)1.98–2.13(–2.143), mean Q = 2.055 ± 0.075), (seL = 0.86, seW = 0.334, 95% = 10.514–13.886 × 5.266–6.574, seQ = 0.034, 95%Q = 1.989–2.121)",
      ],
    ],
    [
      "negative lengths, all switches",
      negativeLengths,
      allItems,
      [
        "-3–-1 × 5–6 μm, (n = 3, mean length = -2 ± 1, mean width = 6 ± 1, Q = -1–0, mean Q = 0 ± 0), (seL = 1, seW = 0, 95% = -3–-1 × 5–6, seQ = 0, 95%Q = -1–0)",
        "-3–-1 × 5–6 μm, (n = 3, mean length = -2 ± 1, mean width = 5.5 ± 0.5, Q = -0.5–-0.2, mean Q = -0.4 ± 0.2), (seL = 0.6, seW = 0.3, 95% = -3.1–-0.9 × 4.9–6.1, seQ = 0.1, 95%Q = -0.6–-0.2)",
        "-3–-1 × 5–6 μm, (n = 3, mean length = -2 ± 1, mean width = 5.5 ± 0.5, Q = (-0.55–)-0.53–-0.19(–-0.2), mean Q = -0.36 ± 0.17), (seL = 0.58, seW = 0.29, 95% = -3.13–-0.87 × 4.93–6.07, seQ = 0.1, 95%Q = -0.56–-0.16)",
        "-3–-1 × 5–6 μm, (n = 3, mean length = -2 ± 1, mean width = 5.5 ± 0.5, Q = (-0.545–)-0.534–-0.185(–-0.2), mean Q = -0.36 ± 0.174), (seL = 0.577, seW = 0.289, 95% = -3.132–-0.868 × 4.934–6.066, seQ = 0.101, 95%Q = -0.557–-0.162)",
      ],
    ],
    [
      "halves, negative ones among them, default switches",
      halves,
      defaults,
      [
        "0–3 × -1–3 μm, (n = 2, mean length = 2 ± #, mean width = 1 ± #, Q = -2–0, mean Q = -1 ± #)",
        "-0.1–3.1 × -1.2–2.5 μm, (n = 2, mean length = 1.5 ± #, mean width = 0.6 ± #, Q = -2.5–0, mean Q = -1.3 ± #)",
        "-0.06–3.13 × -1.25–2.5 μm, (n = 2, mean length = 1.53 ± #, mean width = 0.63 ± #, Q = -2.5–-0.02, mean Q = -1.26 ± #)",
        "-0.062–3.125 × -1.25–2.5 μm, (n = 2, mean length = 1.531 ± #, mean width = 0.625 ± #, Q = -2.5–-0.025, mean Q = -1.262 ± #)",
      ],
    ],
    [
      "products that fall off or onto a half, default switches",
      offHalves,
      defaults,
      [
        "1 × 0–4 μm, (n = 2, mean length = 1 ± #, mean width = 2 ± #, Q = 0–3, mean Q = 2 ± #)",
        "1–1.5 × 0.3–4.4 μm, (n = 2, mean length = 1.2 ± #, mean width = 2.3 ± #, Q = 0.3–3.5, mean Q = 1.9 ± #)",
        "1–1.45 × 0.29–4.35 μm, (n = 2, mean length = 1.23 ± #, mean width = 2.32 ± #, Q = 0.33–3.47, mean Q = 1.9 ± #)",
        "1.005–1.45 × 0.29–4.35 μm, (n = 2, mean length = 1.228 ± #, mean width = 2.32 ± #, Q = 0.333–3.466, mean Q = 1.899 ± #)",
      ],
    ],
  ];

  it.each(table.flatMap(([name, rows, items, texts]) => texts.map((text, i) => [name, i + 1, rows, items, text] as const)))(
    "%s, rounded at the decimal place %d",
    (_name, place, rows, items, expected) => {
      const decimals = decimalsFromEntry(String(place))!;
      expect(buildOutputText(computeSampleStatistics(rows, decimals), items, "μm")).toBe(expected);
    },
  );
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
