import { describe, expect, it } from "vitest";
import { hasRowNumberColumn, parseClipboardText } from "./parseClipboardText";

describe("parseClipboardText: shapes that are taken", () => {
  it.each<[string, string, 1 | 2, string[][]]>([
    ["two columns", "12.5\t3.1\n13.0\t3.3", 2, [["12.5", "3.1"], ["13.0", "3.3"]]],
    ["one column", "12.5\n13.1\n12.9", 1, [["12.5"], ["13.1"], ["12.9"]]],
    ["a single number", "7", 1, [["7"]]],
    ["CR LF, LF and CR mixed", "1\t2\r\n3\t4\r5\t6\n7\t8", 2, [["1", "2"], ["3", "4"], ["5", "6"], ["7", "8"]]],
    ["a run of tabs is one separator", "1\t\t2\n3\t\t\t4", 2, [["1", "2"], ["3", "4"]]],
    ["an empty cell shifts the next value left", "9\t\t1\t2\n8\t3\t4", 2, [["1", "2"], ["3", "4"]]],
    ["surrounding white space", " \u3000\n1\t2\n3\t4\r\n\t ", 2, [["1", "2"], ["3", "4"]]],
    ["row numbers are dropped", "1\t12.5\n2\t13.1\n3\t12.9", 1, [["12.5"], ["13.1"], ["12.9"]]],
    ["two counting lines stay two columns", "1\t12.5\n2\t13.1", 2, [["1", "12.5"], ["2", "13.1"]]],
    ["row numbers may start above 1", "5\t1\n6\t2\n7\t3", 1, [["1"], ["2"], ["3"]]],
    ["decimal first cells are lengths", "1.5\t1\n2.5\t2\n3.5\t3", 2, [["1.5", "1"], ["2.5", "2"], ["3.5", "3"]]],
    ["sorted lengths whose whole parts count up stay", "8.2\t4.1\n9.5\t4.6\n10.1\t5.0", 2, [["8.2", "4.1"], ["9.5", "4.6"], ["10.1", "5.0"]]],
    ["lengths 10.1, 11.2, 12.3 stay", "10.1\t5\n11.2\t6\n12.3\t7", 2, [["10.1", "5"], ["11.2", "6"], ["12.3", "7"]]],
    ["lengths whose last digit counts up stay", "1.7\t5\n1.8\t6\n1.9\t7", 2, [["1.7", "5"], ["1.8", "6"], ["1.9", "7"]]],
    ["one point in the first column makes it values", "1\t12.5\n2.\t13.1\n3\t12.9", 2, [["1", "12.5"], ["2.", "13.1"], ["3", "12.9"]]],
    ["three columns always lose the first", "7\t1\t2\n7\t3\t4\n7\t5\t6", 2, [["1", "2"], ["3", "4"], ["5", "6"]]],
    ["three numbered columns keep both values", "1\t1\t2\n2\t3\t4\n3\t5\t6", 2, [["1", "2"], ["3", "4"], ["5", "6"]]],
    [
      "summary lines after the data are removed",
      "1\t10\t2\n2\t11\t3\nMax\t11\t3\nMin\t10\t2\nAve\t10.5\t2.5\nStdDev\t0.7\t0.7",
      2,
      [["10", "2"], ["11", "3"]],
    ],
    ["text after the last digit of a summary line joins the line before", "3\t4\nMax\t1\t2.\n5\t6", 2, [["3", "4."], ["5", "6"]]],
    ["a summary line reaches to its last digit", "3\t4\nMin\t1x\t2\n5\t6", 2, [["3", "4"], ["5", "6"]]],
  ])("%s", (_name, text, dimension, rows) => {
    expect(parseClipboardText(text)).toEqual({ dimension, rows });
  });
});

describe("parseClipboardText: shapes that are not taken", () => {
  it.each<[string, string]>([
    ["the empty text", ""],
    ["white space only", " \n\t "],
    ["a blank line between data", "1\t2\n\n3\t4"],
    ["a minus sign", "-1\t2"],
    ["a comma", "1,5\t2"],
    ["a space inside a line", "1 \t2"],
    ["an exponent", "1e3"],
    ["letters", "abc"],
    ["lines of different widths", "1\t2\n3"],
    ["four columns", "1\t2\t3\t4"],
    ["a summary line with one character", "1\t2\nMax\t9"],
    ["a summary line first", "Max\t11\t3\n1\t2"],
    ["a summary name in other case", "1\t2\nmax\t3\t4"],
    ["full-width digits", "１\t２"],
  ])("%s", (_name, text) => {
    expect(parseClipboardText(text)).toBeUndefined();
  });
});

describe("hasRowNumberColumn", () => {
  it.each<[string, string[][], boolean]>([
    ["counting from 1", [["1"], ["2"], ["3"]], true],
    ["counting from 5", [["5"], ["6"], ["7"]], true],
    ["fewer than three lines", [["1"], ["2"]], false],
    ["starting at 0", [["0"], ["1"], ["2"]], false],
    ["a first cell with a leading point", [[".1"], ["2"], ["3"]], false],
    ["a gap in the count", [["1"], ["2"], ["4"]], false],
    ["counting down", [["3"], ["2"], ["1"]], false],
    ["whole parts that count are not row numbers", [["3.7"], ["4.2"], ["5"]], false],
    ["lengths whose whole parts count up", [["10.1"], ["11.2"], ["12.3"]], false],
    ["whole numbers written with a point", [["1.0"], ["2.0"], ["3.0"]], false],
    ["decimals counting up in their last digit", [["1.7"], ["1.8"], ["1.9"]], false],
    ["a trailing point", [["1"], ["2"], ["3."]], false],
    ["a later cell without leading digits", [["1"], ["2"], [".3"]], false],
    ["equal huge values, which a double would count up", [[`1${"0".repeat(300)}`], [`1${"0".repeat(300)}`], [`1${"0".repeat(300)}`]], false],
    ["counting beyond 2^53", [["9007199254740993"], ["9007199254740994"], ["9007199254740995"]], true],
    ["counting over a carry, with leading zeros", [["0998"], ["999"], ["1000"]], true],
    ["a carry that does not hold", [["99"], ["100"], ["110"]], false],
  ])("%s", (_name, lines, expected) => {
    expect(hasRowNumberColumn(lines)).toBe(expected);
  });
});
