export type { ChartKey, ChartTitles, OutputItems, PageMode, Sample, SampleRow, Unit } from "./types";
export { sampleColors, defaultOutputItems, defaultChartTitles, sampleLabel } from "./constants";
export {
  samplesAtom,
  currentSampleIndexAtom,
  outputItemsAtom,
  unitAtom,
  decimalPlacesAtom,
  chartTitlesAtom,
} from "./atoms";
export { useCurrentSampleData, withSampleRows } from "./useCurrentSampleData";
export type { CurrentSampleData, RowsUpdate } from "./useCurrentSampleData";
