import { formatValue } from "./formatNumber";
import type { CorrelationTriple, MeasureTriple, RoundedStatisticKey, StatisticsData } from "./types";

/** The three cells of a triple in the order length, width, Q; "%" after numbers when asked. */
export function formatTsvValues(triple: MeasureTriple | CorrelationTriple, percent = false): [string, string, string] {
  const cell = (value: MeasureTriple[keyof MeasureTriple] | " ") =>
    percent && typeof value === "number" ? `${formatValue(value)}%` : formatValue(value);
  return [cell(triple.length), cell(triple.width), cell(triple.q)];
}

const tsvLines: readonly [label: string, key: RoundedStatisticKey][] = [
  ["MIN", "min"],
  ["MAX", "max"],
  ["平均値", "mean"],
  ["中央値", "median"],
  ["不偏分散", "variance"],
  ["標準偏差", "sd"],
  ["標準誤差", "se"],
  ["変動係数", "cv"],
  ["平均値-標準偏差", "min_sd"],
  ["平均値+標準偏差", "max_sd"],
  ["95%信頼区間 MIN", "min_95"],
  ["95%信頼区間 MAX", "max_95"],
  ["Q1", "q1"],
  ["Q3", "q3"],
  ["IQR", "iqr"],
  ["QD", "qd"],
];

export function statisticsTsv(data: StatisticsData): string {
  const lines: string[][] = [["", "長さ", "幅", "Q値"]];
  for (const [label, key] of tsvLines) lines.push([label, ...formatTsvValues(data[key], key === "cv")]);
  lines.push(["", "", "", ""]);
  lines.push(["相関係数", ...formatTsvValues(data.correlation)]);
  return lines.map((fields) => fields.join("\t")).join("\n");
}

/** The formatter from one record to the tab-separated copy of its statistics. */
export function makeStatisticsTsv(): (data: StatisticsData) => string {
  return statisticsTsv;
}
