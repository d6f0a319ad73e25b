import { describe, expect, it } from "vitest";
import { isNumeric, toCellNumber } from "./cellNumber";

describe("toCellNumber", () => {
  it.each<[string, number]>([
    ["12.5", 12.5],
    [" 12.5 ", 12.5],
    ["\t\v\f\u00a0\ufeff\u3000\u2028\u2029\n\r7\u2003", 7],
    ["", 0],
    ["   ", 0],
    ["\u3000", 0],
    ["-3", -3],
    ["+3", 3],
    [".5", 0.5],
    ["5.", 5],
    ["1e3", 1000],
    ["1E-2", 0.01],
    ["-2.5e+1", -25],
    ["0x1A", 26],
    ["0X1a", 26],
    ["0b101", 5],
    ["0B11", 3],
    ["0o17", 15],
    ["0O7", 7],
    ["010", 10],
    ["Infinity", Infinity],
    ["+Infinity", Infinity],
    ["-Infinity", -Infinity],
    ["1e400", Infinity],
    ["0.1", 0.1],
  ])("%j converts to %d", (text, value) => {
    expect(toCellNumber(text)).toBe(value);
  });

  it.each([
    "1,5",
    "12 mm",
    "１２",
    "abc",
    ".",
    "e3",
    "1e",
    "+",
    "-0x1A",
    "0x",
    "0b2",
    "0o8",
    "1_000",
    "infinity",
    "Inf",
    "NaN",
    "1 2",
    "\u200b1",
  ])("%j has no numeric value", (text) => {
    expect(toCellNumber(text)).toBeNaN();
  });
});

describe("isNumeric", () => {
  it.each<[string, boolean]>([
    ["12.5", true],
    [" 12.5 ", true],
    ["-3", true],
    [".5", true],
    ["5.", true],
    ["1e3", true],
    ["0x1A", true],
    ["Infinity", true],
    [" ", true],
    ["", false],
    ["1,5", false],
    ["12 mm", false],
    ["１２", false],
    ["abc", false],
  ])("%j -> %s", (text, expected) => {
    expect(isNumeric(text)).toBe(expected);
  });
});
