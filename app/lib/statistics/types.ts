import type { RoundedStatisticKey } from "./statisticRows";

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

/** The rounded statistics that hold one value per measure, one field per statistic row. */
export type RoundedStatistics = Record<RoundedStatisticKey, MeasureTriple>;

/** The engine writes its fields in this order: counts and flags, the rounded statistics, the rest. */
export interface StatisticsData extends RoundedStatistics {
  n: number;
  isOnlyLengths: boolean;
  isOnlyWidths: boolean;
  correlation: CorrelationTriple;
  /** Unrounded, present only for the measures that have values. */
  boxPlotRaw: Partial<Record<MeasureKey, FiveNumberSummary>>;
  /** Unrounded, present only for the measures that have values. */
  meanSdRaw: Partial<Record<MeasureKey, MeanSdSummary>>;
}
