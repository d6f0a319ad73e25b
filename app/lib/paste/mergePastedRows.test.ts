import { describe, expect, it } from "vitest";
import type { Sample, SampleRow } from "../state/types";
import { applyDocumentPaste, mergePastedRows, spliceMergedRows, toSampleRows } from "./mergePastedRows";
import type { Column } from "./mergePastedRows";
import type { ParsedPaste } from "./parseClipboardText";

const fiveRows: SampleRow[] = [
  ["l1", "w1"],
  ["l2", "w2"],
  ["l3", "w3"],
  ["l4", "w4"],
  ["l5", "w5"],
];
const column = (...values: string[]): ParsedPaste => ({ dimension: 1, rows: values.map((v) => [v]) });
const pairs = (...values: [string, string][]): ParsedPaste => ({ dimension: 2, rows: values });

/** A paste into the field of `column` in row `start`, as the table applies it. */
function paste(parsed: ParsedPaste, rows: SampleRow[], start: number, col: Column): SampleRow[] | undefined {
  const merged = mergePastedRows(parsed, rows, start, col);
  return merged && spliceMergedRows(rows, merged, start, parsed.dimension);
}

describe("pasting into a table field", () => {
  it.each<[string, ParsedPaste, number, Column, SampleRow[] | undefined]>([
    [
      "3 values into the width of row 2 replace widths 2 to 4",
      column("a", "b", "c"),
      1,
      "width",
      [["l1", "w1"], ["l2", "a"], ["l3", "b"], ["l4", "c"], ["l5", "w5"]],
    ],
    [
      "5 values into the length of row 4 fill rows 4 and 5 and add three",
      column("a", "b", "c", "d", "e"),
      3,
      "length",
      [["l1", "w1"], ["l2", "w2"], ["l3", "w3"], ["a", "w4"], ["b", "w5"], ["c", ""], ["d", ""], ["e", ""]],
    ],
    [
      "values into the width past the end add rows with empty lengths",
      column("a", "b"),
      4,
      "width",
      [["l1", "w1"], ["l2", "w2"], ["l3", "w3"], ["l4", "w4"], ["l5", "a"], ["", "b"]],
    ],
    [
      "3 pairs into the length of row 2 replace it and push the rest down",
      pairs(["a", "1"], ["b", "2"], ["c", "3"]),
      1,
      "length",
      [["l1", "w1"], ["a", "1"], ["b", "2"], ["c", "3"], ["l3", "w3"], ["l4", "w4"], ["l5", "w5"]],
    ],
    ["pairs into a width field are not taken", pairs(["a", "1"]), 1, "width", undefined],
    ["a single value replaces one length and keeps the width", column("9"), 2, "length", [
      ["l1", "w1"], ["l2", "w2"], ["9", "w3"], ["l4", "w4"], ["l5", "w5"],
    ]],
  ])("%s", (_name, parsed, start, col, expected) => {
    expect(paste(parsed, fiveRows, start, col)).toEqual(expected);
  });

  it("does not change the stored rows it reads", () => {
    const rows = fiveRows.map((r) => [...r] as SampleRow);
    paste(column("x"), rows, 0, "length");
    expect(rows).toEqual(fiveRows);
  });
});

describe("toSampleRows", () => {
  it("takes a single column as widths", () => {
    expect(toSampleRows(column("12.5", "13.1"))).toEqual([["", "12.5"], ["", "13.1"]]);
  });
  it("takes pairs as they are", () => {
    expect(toSampleRows(pairs(["1", "2"]))).toEqual([["1", "2"]]);
  });
});

describe("applyDocumentPaste", () => {
  const rows: SampleRow[] = [["12.5", "3.1"], ["13.0", "3.3"]];
  const withData = (n: number): Sample[] =>
    Array.from({ length: n }, (_, i) => ({ label: `標本 ${i + 1}`, data: [["1", "1"]] as SampleRow[] }));

  it("fills the selected sample when it has no rows", () => {
    const samples: Sample[] = [{ label: "標本 1", data: [] }];
    expect(applyDocumentPaste(samples, 0, rows, 8)).toEqual({
      samples: [{ label: "標本 1", data: rows }],
      currentIndex: 0,
      message: "2行のデータを読み込みました",
    });
  });

  it("adds a selected sample labelled by the new count when the selected one has rows", () => {
    const result = applyDocumentPaste(withData(2), 0, rows, 8);
    expect(result.samples).toHaveLength(3);
    expect(result.samples[2]).toEqual({ label: "標本 3", data: rows });
    expect(result.currentIndex).toBe(2);
    expect(result.message).toBe("2行のデータを読み込みました");
  });

  it("changes nothing at the limit", () => {
    const samples = withData(8);
    expect(applyDocumentPaste(samples, 3, rows, 8)).toEqual({
      samples,
      currentIndex: 3,
      message: "標本の上限に達しています",
    });
  });

  it("still fills an empty selected sample at the limit", () => {
    const samples = withData(8);
    samples[5] = { label: "x", data: [] };
    const result = applyDocumentPaste(samples, 5, rows, 8);
    expect(result.samples).toHaveLength(8);
    expect(result.samples[5].data).toEqual(rows);
    expect(result.currentIndex).toBe(5);
  });

  it("falls back to the first sample when the selected position does not exist", () => {
    const samples: Sample[] = [{ label: "標本 1", data: [] }];
    expect(applyDocumentPaste(samples, 4, rows, 8).currentIndex).toBe(0);
  });
});
