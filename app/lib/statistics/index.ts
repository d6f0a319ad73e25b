export * from "./types";
export { roundTo } from "./roundTo";
export { formatNumber, formatValue } from "./formatNumber";
export {
  mean,
  minimum,
  maximum,
  quantile,
  quantiles,
  sampleVariance,
  sampleStandardDeviation,
  sampleCorrelation,
  standardError,
  coefficientOfVariation,
  ciLower,
  ciUpper,
} from "./rules";
export {
  computeStatistics,
  computeSampleStatistics,
  rawStatistics,
  rawStatisticsOfValues,
  roundStatistics,
  sampleValues,
  cachedSampleValues,
} from "./computeStatistics";
export type { RawStatistics, SampleValues } from "./computeStatistics";
export { buildOutputText, rangeText, intervalText, meanText, markMissing, splitMissingRuns } from "./outputText";
export { formatTsvValues, statisticsTsv, makeStatisticsTsv } from "./statisticsTsv";
export { resultRows, correlationRowLabel } from "./resultRows";
export type { ResultRowDefinition } from "./resultRows";
export {
  outputItemLabels,
  outputItemsPreset,
  lengthOnlyOutputItems,
  widthOnlyOutputItems,
  decimalsFromEntry,
} from "./outputItemPresets";
