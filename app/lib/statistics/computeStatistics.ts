import type { Sample, SampleRow } from "../state/types";
import { sampleShape, toCellNumber, validateRowWithShape } from "../validation";
import { roundTo } from "./roundTo";
import {
  ciLower,
  ciUpper,
  coefficientOfVariation,
  maximum,
  mean,
  minimum,
  quantiles,
  sampleCorrelation,
  sampleVariance,
  standardError,
} from "./rules";
import type { RoundedStatisticKey } from "./statisticRows";
import {
  MISSING,
  measureKeys,
  type FiveNumberSummary,
  type MeanSdSummary,
  type MeasureKey,
  type RoundedStatistics,
  type StatValue,
  type StatisticsData,
} from "./types";

/** The valid rows of one sample as three value lists in row order. */
export interface SampleValues {
  length: number[];
  width: number[];
  q: number[];
}

export function sampleValues(rows: readonly SampleRow[]): SampleValues {
  const length: number[] = [];
  const width: number[] = [];
  const q: number[] = [];
  // The whole-sample scan of the row rule is done once, not once per row.
  const shape = sampleShape(rows);
  for (const [lengthText, widthText] of rows) {
    if (validateRowWithShape(lengthText, widthText, shape) !== undefined) continue;
    const l = toCellNumber(lengthText);
    const w = toCellNumber(widthText);
    length.push(l);
    width.push(w);
    q.push(l / w);
  }
  return { length, width, q };
}

/** Unrounded statistics of one measure, computed only when the measure has values. */
interface MeasureIntermediates {
  min: number;
  max: number;
  mean: number;
  median: number;
  q1: number;
  q3: number;
  /** Present from 3 values on. */
  spread?: { variance: number; sd: number; se: number };
}

/** Everything of a sample that does not depend on the decimals. */
export interface RawStatistics {
  n: number;
  isOnlyLengths: boolean;
  isOnlyWidths: boolean;
  measures: Partial<Record<MeasureKey, MeasureIntermediates>>;
  correlation?: number;
}

function measureIntermediates(values: number[]): MeasureIntermediates {
  const m = mean(values);
  const [q1, median, q3] = quantiles(values, [0.25, 0.5, 0.75]);
  const result: MeasureIntermediates = { min: minimum(values), max: maximum(values), mean: m, median, q1, q3 };
  if (values.length >= 3) {
    const variance = sampleVariance(values, m);
    const sd = Math.sqrt(variance);
    result.spread = { variance, sd, se: standardError(values, sd) };
  }
  return result;
}

const allZero = (values: number[]) => values.every((v) => v === 0);

export function rawStatisticsOfValues(values: SampleValues): RawStatistics {
  const n = values.length.length;
  const isOnlyLengths = allZero(values.width);
  const isOnlyWidths = allZero(values.length);
  const hasLength = n >= 1 && !isOnlyWidths;
  const hasWidth = n >= 1 && !isOnlyLengths;

  const measures: RawStatistics["measures"] = {};
  if (hasLength) measures.length = measureIntermediates(values.length);
  if (hasWidth) measures.width = measureIntermediates(values.width);
  if (hasLength && hasWidth) measures.q = measureIntermediates(values.q);

  const raw: RawStatistics = { n, isOnlyLengths, isOnlyWidths, measures };
  if (n >= 2 && measures.length && measures.width) {
    raw.correlation = sampleCorrelation(values.length, values.width, measures.length.mean, measures.width.mean);
  }
  return raw;
}

/** A statistic from the unrounded intermediates of one measure; undefined when it needs a spread. */
type Computation = (m: MeasureIntermediates) => number | undefined;

// One entry per statistic row. The record takes its field order from here (centre and quartiles,
// then the spread), not from the table's order of rows.
const computations: Record<RoundedStatisticKey, Computation> = {
  min: (m) => m.min,
  max: (m) => m.max,
  mean: (m) => m.mean,
  median: (m) => m.median,
  q1: (m) => m.q1,
  q3: (m) => m.q3,
  iqr: (m) => m.q3 - m.q1,
  qd: (m) => (m.q3 - m.q1) / 2,
  variance: ({ spread }) => spread?.variance,
  sd: ({ spread }) => spread?.sd,
  se: ({ spread }) => spread?.se,
  cv: ({ mean, spread }) => spread && coefficientOfVariation(mean, spread.sd),
  min_sd: ({ mean, spread }) => spread && mean - spread.sd,
  max_sd: ({ mean, spread }) => spread && mean + spread.sd,
  min_95: ({ mean, spread }) => spread && ciLower(mean, spread.se),
  max_95: ({ mean, spread }) => spread && ciUpper(mean, spread.se),
};

const recordKeys = Object.keys(computations) as RoundedStatisticKey[];

export function roundStatistics(raw: RawStatistics, decimals: number): StatisticsData {
  const rounded = (k: MeasureKey, compute: Computation): StatValue => {
    const m = raw.measures[k];
    const value = m && compute(m);
    return value === undefined ? MISSING : roundTo(value, decimals);
  };
  const fields = {} as RoundedStatistics;
  for (const key of recordKeys) {
    const compute = computations[key];
    fields[key] = { length: rounded("length", compute), width: rounded("width", compute), q: rounded("q", compute) };
  }

  const boxPlotRaw: Partial<Record<MeasureKey, FiveNumberSummary>> = {};
  const meanSdRaw: Partial<Record<MeasureKey, MeanSdSummary>> = {};
  for (const k of measureKeys) {
    const m = raw.measures[k];
    if (!m) continue;
    const sd = m.spread?.sd ?? 0;
    boxPlotRaw[k] = { min: m.min, q1: m.q1, median: m.median, q3: m.q3, max: m.max };
    meanSdRaw[k] = { min: m.min, minSd: m.mean - sd, mean: m.mean, maxSd: m.mean + sd, max: m.max };
  }

  const correlation: StatValue = raw.correlation === undefined ? MISSING : roundTo(raw.correlation, decimals);
  return {
    n: raw.n,
    isOnlyLengths: raw.isOnlyLengths,
    isOnlyWidths: raw.isOnlyWidths,
    ...fields,
    correlation: { length: correlation, width: " ", q: " " },
    boxPlotRaw,
    meanSdRaw,
  };
}

// Keyed by the rows list itself: an edit replaces the rows of the edited sample only, so the
// other samples keep their values and unrounded statistics while the user types.
const valuesCache = new WeakMap<readonly SampleRow[], SampleValues>();

/** `sampleValues` remembered per rows list: the statistics and the charts read the same numbers. */
export function cachedSampleValues(rows: readonly SampleRow[]): SampleValues {
  let values = valuesCache.get(rows);
  if (!values) {
    values = sampleValues(rows);
    valuesCache.set(rows, values);
  }
  return values;
}

const rawCache = new WeakMap<readonly SampleRow[], RawStatistics>();

export function rawStatistics(rows: readonly SampleRow[]): RawStatistics {
  let raw = rawCache.get(rows);
  if (!raw) {
    raw = rawStatisticsOfValues(cachedSampleValues(rows));
    rawCache.set(rows, raw);
  }
  return raw;
}

// The rounded record of unchanged rows is handed out again, so views of other samples see the
// same record; a change of decimals builds a new one.
const recordCache = new WeakMap<RawStatistics, { decimals: number; record: StatisticsData }>();

export function computeSampleStatistics(rows: readonly SampleRow[], decimals: number): StatisticsData {
  const raw = rawStatistics(rows);
  const cached = recordCache.get(raw);
  if (cached && cached.decimals === decimals) return cached.record;
  const record = roundStatistics(raw, decimals);
  recordCache.set(raw, { decimals, record });
  return record;
}

/** One record per sample, in sample order. */
export function computeStatistics(samples: readonly Sample[], decimals: number): StatisticsData[] {
  return samples.map((sample) => computeSampleStatistics(sample.data, decimals));
}
