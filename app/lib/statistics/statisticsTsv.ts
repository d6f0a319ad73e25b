import { formatCell, percentSign } from "./formatNumber";
import { correlationRow, statisticRows } from "./statisticRows";
import type { CorrelationTriple, MeasureTriple, StatisticsData } from "./types";

/** The three cells of a triple in the order length, width, Q; "%" after numbers when asked. */
export function formatTsvValues(triple: MeasureTriple | CorrelationTriple, percent = false): [string, string, string] {
  const suffix = percent ? percentSign : "";
  return [formatCell(triple.length, suffix), formatCell(triple.width, suffix), formatCell(triple.q, suffix)];
}

/** The tab-separated copy of one record's statistics, one line per row under a header line. */
function statisticsTsv(data: StatisticsData): string {
  const lines: string[][] = [["", "長さ", "幅", "Q値"]];
  for (const { key, copyLabel, percent } of statisticRows) {
    lines.push([copyLabel, ...formatTsvValues(data[key], percent)]);
  }
  lines.push(["", "", "", ""]);
  lines.push([correlationRow.copyLabel, ...formatTsvValues(data.correlation)]);
  return lines.map((fields) => fields.join("\t")).join("\n");
}

/** The copy's formatter, as the output area takes it. */
export function makeStatisticsTsv(): (data: StatisticsData) => string {
  return statisticsTsv;
}
