export type MeasureKey = "length" | "width" | "q";

export const measureKeys: readonly MeasureKey[] = ["length", "width", "q"];

/** The marker of a statistic that cannot be computed. */
export const MISSING = "-";
export type Missing = typeof MISSING;

/** A rounded statistic: a number, or the missing-value marker. */
export type StatValue = number | Missing;

export type MeasureTriple<T = StatValue> = Record<MeasureKey, T>;

/** The correlation belongs to the pair length–width, so only its `length` slot holds a value. */
export interface CorrelationTriple {
  length: StatValue;
  width: " ";
  q: " ";
}

export interface FiveNumberSummary {
  min: number;
  q1: number;
  median: number;
  q3: number;
  max: number;
}

export interface MeanSdSummary {
  min: number;
  minSd: number;
  mean: number;
  maxSd: number;
  max: number;
}

export interface StatisticsData {
  n: number;
  isOnlyLengths: boolean;
  isOnlyWidths: boolean;
  min: MeasureTriple;
  max: MeasureTriple;
  mean: MeasureTriple;
  median: MeasureTriple;
  q1: MeasureTriple;
  q3: MeasureTriple;
  iqr: MeasureTriple;
  qd: MeasureTriple;
  variance: MeasureTriple;
  sd: MeasureTriple;
  se: MeasureTriple;
  cv: MeasureTriple;
  min_sd: MeasureTriple;
  max_sd: MeasureTriple;
  min_95: MeasureTriple;
  max_95: MeasureTriple;
  correlation: CorrelationTriple;
  /** Unrounded, present only for the measures that have values. */
  boxPlotRaw: Partial<Record<MeasureKey, FiveNumberSummary>>;
  /** Unrounded, present only for the measures that have values. */
  meanSdRaw: Partial<Record<MeasureKey, MeanSdSummary>>;
}

/** The rounded statistics that hold one value per measure, in the record's order. */
export const roundedStatisticKeys = [
  "min",
  "max",
  "mean",
  "median",
  "q1",
  "q3",
  "iqr",
  "qd",
  "variance",
  "sd",
  "se",
  "cv",
  "min_sd",
  "max_sd",
  "min_95",
  "max_95",
] as const;

export type RoundedStatisticKey = (typeof roundedStatisticKeys)[number];
