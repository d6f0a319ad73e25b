export * from "./types";
export { roundTo } from "./roundTo";
export { formatNumber, formatValue, formatCell, percentSign } from "./formatNumber";
export {
  mean,
  minimum,
  maximum,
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
export { formatTsvValues, makeStatisticsTsv } from "./statisticsTsv";
export { statisticRows, roundedStatisticKeys, correlationRow } from "./statisticRows";
export type { StatisticRow, RoundedStatisticKey } from "./statisticRows";
export {
  outputItemLabels,
  outputItemsPreset,
  lengthOnlyOutputItems,
  widthOnlyOutputItems,
  decimalsFromEntry,
} from "./outputItemPresets";
