import { describe, expect, it } from "vitest";
import type { SampleRow } from "../state/types";
import { allLengthsEmpty, allWidthsEmpty, validateRow, validRows } from "./validateRow";

const L_NAN = "長さが数値ではありません";
const W_NAN = "幅が数値ではありません";
const W_MISSING = "幅が入力されていません";
const L_MISSING = "長さが入力されていません";

const twoDim: SampleRow[] = [["10", "2"]];
const lengthsOnly: SampleRow[] = [["10", ""]];
const widthsOnly: SampleRow[] = [["", "2"]];

describe("validateRow", () => {
  it.each<[string, string, string, SampleRow[], string | undefined]>([
    ["both numbers", "12.5", "3.1", twoDim, undefined],
    ["both empty, alone", "", "", [["", ""]], L_MISSING],
    ["both empty in a length-only sample", "", "", lengthsOnly, L_MISSING],
    ["both empty in a width-only sample", "", "", widthsOnly, L_MISSING],
    ["length not a number", "abc", "3", twoDim, L_NAN],
    ["length is tested first", "abc", "xyz", twoDim, L_NAN],
    ["comma in the width", "12", "3,1", twoDim, W_NAN],
    ["width missing where another row has one", "12", "", [...twoDim, ["12", ""]], W_MISSING],
    ["length only where no row has a width", "12", "", [["12", ""], ["13", ""]], undefined],
    ["width only where no row has a length", "", "3", [["", "3"], ["", "4"]], undefined],
    ["width only once another row has a length", "", "3", [["", "3"], ["5", ""]], L_MISSING],
    ["non-numeric length where no row has a width", "abc", "", [["abc", ""]], W_MISSING],
    ["non-numeric width where no row has a length", "", "abc", [["", "abc"]], L_MISSING],
    ["a space counts as zero", " ", "3", twoDim, undefined],
    ["negative length", "-5", "2", twoDim, undefined],
    ["hexadecimal and exponent", "0x1A", "1e2", twoDim, undefined],
    ["Infinity", "Infinity", "2", twoDim, undefined],
    ["full-width digits", "１２", "3", twoDim, L_NAN],
    ["unit after the number", "12", "3 mm", twoDim, W_NAN],
    ["a width of spaces is not empty", "12", "  ", [["12", "  "]], undefined],
  ])("%s", (_name, length, width, rows, expected) => {
    expect(validateRow(length, width, rows)).toBe(expected);
  });
});

describe("whole-sample tests", () => {
  it.each<[SampleRow[], boolean, boolean]>([
    [[], true, true],
    [[["", ""]], true, true],
    [[["1", ""], ["", ""]], false, true],
    [[["", "1"], ["", ""]], true, false],
    [[[" ", "1"]], false, false],
  ])("%j: all lengths empty %s, all widths empty %s", (rows, lengths, widths) => {
    expect(allLengthsEmpty(rows)).toBe(lengths);
    expect(allWidthsEmpty(rows)).toBe(widths);
  });
});

describe("validRows", () => {
  it("keeps a length-only sample until a width appears", () => {
    const rows: SampleRow[] = [["1", ""], ["2", ""], ["", ""]];
    expect(validRows(rows)).toEqual([["1", ""], ["2", ""]]);
    expect(validRows([...rows, ["3", "4"]])).toEqual([["3", "4"]]);
  });

  it("keeps a width-only sample until a length appears", () => {
    const rows: SampleRow[] = [["", "1"], ["", "2"]];
    expect(validRows(rows)).toEqual(rows);
    expect(validRows([...rows, ["x", ""]])).toEqual([]);
  });

  it("agrees with validateRow row by row", () => {
    const rows: SampleRow[] = [["1", "2"], ["a", "2"], ["", "3"], ["4", ""], ["", ""], [" ", "0x1"]];
    expect(validRows(rows)).toEqual(rows.filter(([l, w]) => validateRow(l, w, rows) === undefined));
  });
});
