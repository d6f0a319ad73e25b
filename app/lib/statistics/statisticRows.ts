/** One statistic held per measure: how the screen table and the tab-separated copy name it. */
export interface StatisticRow<K extends string = string> {
  readonly key: K;
  /** The screen table's label. */
  readonly label: string;
  /** The copy's label, often longer than the screen's. */
  readonly copyLabel: string;
  /** Numbers are percentages: "%" follows each one, on screen and in the copy. */
  readonly percent?: boolean;
}

// A new statistic is one line here. Its key becomes a field of `StatisticsData`, and the
// engine's computations are keyed by the same type, so a row without a computation does not
// compile; the table and the copy take it from here.
const rows = [
  { key: "min", label: "MIN", copyLabel: "MIN" },
  { key: "max", label: "MAX", copyLabel: "MAX" },
  { key: "mean", label: "平均値", copyLabel: "平均値" },
  { key: "median", label: "中央値", copyLabel: "中央値" },
  { key: "variance", label: "不偏分散", copyLabel: "不偏分散" },
  { key: "sd", label: "標準偏差", copyLabel: "標準偏差" },
  { key: "se", label: "標準誤差", copyLabel: "標準誤差" },
  { key: "cv", label: "変動係数", copyLabel: "変動係数", percent: true },
  { key: "min_sd", label: "MEAN-SD", copyLabel: "平均値-標準偏差" },
  { key: "max_sd", label: "MEAN+SD", copyLabel: "平均値+標準偏差" },
  { key: "min_95", label: "95% MIN", copyLabel: "95%信頼区間 MIN" },
  { key: "max_95", label: "95% MAX", copyLabel: "95%信頼区間 MAX" },
  { key: "q1", label: "Q1", copyLabel: "Q1" },
  { key: "q3", label: "Q3", copyLabel: "Q3" },
  { key: "iqr", label: "IQR", copyLabel: "IQR" },
  { key: "qd", label: "QD", copyLabel: "QD" },
] as const satisfies readonly StatisticRow[];

/** A rounded statistic that holds one value per measure. */
export type RoundedStatisticKey = (typeof rows)[number]["key"];

/** The statistics held per measure, in the order of the screen table and the copy. */
export const statisticRows: readonly StatisticRow<RoundedStatisticKey>[] = rows;

export const roundedStatisticKeys: readonly RoundedStatisticKey[] = statisticRows.map((row) => row.key);

/** The last row of the table and the copy: one value for the pair length–width. */
export const correlationRow: StatisticRow<"correlation"> = {
  key: "correlation",
  label: "相関係数",
  copyLabel: "相関係数",
};
