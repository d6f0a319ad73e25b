import { describe, expect, it } from "vitest";
import type { SampleRow } from "../state/types";
import { computeSampleStatistics } from "./computeStatistics";
import { formatTsvValues, makeStatisticsTsv } from "./statisticsTsv";

const statisticsTsv = makeStatisticsTsv();

const lines = (rows: SampleRow[]) => statisticsTsv(computeSampleStatistics(rows, 1)).split("\n");

describe("tab-separated copy", () => {
  it("of the worked example is these 19 lines", () => {
    const text = statisticsTsv(
      computeSampleStatistics(
        [
          ["10", "5"],
          ["12", "6"],
          ["11", "5.5"],
          ["13", "6.1"],
          ["15", "7"],
        ],
        1,
      ),
    );
    expect(text).toBe(
      [
        "\t長さ\t幅\tQ値",
        "MIN\t10\t5\t2",
        "MAX\t15\t7\t2.1",
        "平均値\t12.2\t5.9\t2.1",
        "中央値\t12\t6\t2",
        "不偏分散\t3.7\t0.6\t0",
        "標準偏差\t1.9\t0.7\t0.1",
        "標準誤差\t0.9\t0.3\t0",
        "変動係数\t15.8%\t12.6%\t3.7%",
        "平均値-標準偏差\t10.3\t5.2\t2",
        "平均値+標準偏差\t14.1\t6.7\t2.1",
        "95%信頼区間 MIN\t10.5\t5.3\t2",
        "95%信頼区間 MAX\t13.9\t6.6\t2.1",
        "Q1\t11\t5.5\t2",
        "Q3\t13\t6.1\t2.1",
        "IQR\t2\t0.6\t0.1",
        "QD\t1\t0.3\t0.1",
        "\t\t\t",
        "相関係数\t1\t \t ",
      ].join("\n"),
    );
  });

  it("of two rows has missing spread without %", () => {
    const two = lines([
      ["10", "5"],
      ["12", "6"],
    ]);
    for (const line of two.slice(5, 13)) expect(line.split("\t").slice(1)).toEqual(["-", "-", "-"]);
    expect(two[8]).toBe("変動係数\t-\t-\t-");
    expect(two[15]).toBe("IQR\t2\t1\t0");
    expect(two[16]).toBe("QD\t1\t0.5\t0");
    expect(two[18]).toBe("相関係数\t1\t \t ");
  });

  it("of no valid rows is all markers, four fields on every line", () => {
    const none = lines([]);
    expect(none).toHaveLength(19);
    for (const line of none) expect(line.split("\t")).toHaveLength(4);
    for (const line of none.slice(1, 17)) expect(line.split("\t").slice(1)).toEqual(["-", "-", "-"]);
    expect(none[18]).toBe("相関係数\t-\t \t ");
    for (const line of none) expect(line.split("\t").slice(1).join("")).not.toContain("%");
  });
});

describe("formatTsvValues", () => {
  it.each<[Parameters<typeof formatTsvValues>[0], boolean, string[]]>([
    [{ length: 1.5, width: "-", q: Infinity }, true, ["1.5%", "-", "Infinity%"]],
    [{ length: -0, width: 1e-7, q: NaN }, false, ["0", "1e-7", "NaN"]],
    [{ length: "-", width: " ", q: " " }, true, ["-", " ", " "]],
  ])("%j, percent %s", (triple, percent, cells) => {
    expect(formatTsvValues(triple, percent)).toEqual(cells);
  });
});
