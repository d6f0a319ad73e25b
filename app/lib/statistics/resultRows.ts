import type { RoundedStatisticKey } from "./types";

/** One line of the statistics table: its label, the statistic it shows and an optional suffix. */
export interface ResultRowDefinition {
  label: string;
  key: RoundedStatisticKey;
  suffix?: string;
}

/** Rows of the on-screen statistics table above the correlation row, top to bottom. */
export const resultRows: readonly ResultRowDefinition[] = [
  { label: "MIN", key: "min" },
  { label: "MAX", key: "max" },
  { label: "平均値", key: "mean" },
  { label: "中央値", key: "median" },
  { label: "不偏分散", key: "variance" },
  { label: "標準偏差", key: "sd" },
  { label: "標準誤差", key: "se" },
  { label: "変動係数", key: "cv", suffix: "%" },
  { label: "MEAN-SD", key: "min_sd" },
  { label: "MEAN+SD", key: "max_sd" },
  { label: "95% MIN", key: "min_95" },
  { label: "95% MAX", key: "max_95" },
  { label: "Q1", key: "q1" },
  { label: "Q3", key: "q3" },
  { label: "IQR", key: "iqr" },
  { label: "QD", key: "qd" },
];

export const correlationRowLabel = "相関係数";
