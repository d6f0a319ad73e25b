import type { Sample } from "@/lib/state";
import type { MeasureKey, StatisticsData } from "@/lib/statistics/types";
import { measureKeys } from "@/lib/statistics/types";
import { toCellNumber, validRows } from "@/lib/validation";

export interface Point {
  x: number;
  y: number;
}

/** Length against width of every valid row, in row order (an empty cell counts as 0). */
export function toScatterPoints(sample: Sample): Point[] {
  const points: Point[] = [];
  for (const [length, width] of validRows(sample.data)) {
    const point = { x: toCellNumber(length), y: toCellNumber(width) };
    // An infinite value has no place on a linear axis and would blank the whole drawing.
    if (Number.isFinite(point.x) && Number.isFinite(point.y)) points.push(point);
  }
  return points;
}

export interface ScatterLayout {
  isTwoDimensional: boolean;
  /** Per sample in sample order; null for a sample without rows. */
  series: (Point[] | null)[];
}

/** Samples without valid rows carry both flags, so they never decide the layout. */
export function scatterLayout(samples: Sample[], statisticsDatas: StatisticsData[]): ScatterLayout {
  const allOnlyLengths = statisticsDatas.every((data) => data.isOnlyLengths);
  const allOnlyWidths = statisticsDatas.every((data) => data.isOnlyWidths);
  const isTwoDimensional = !allOnlyLengths && !allOnlyWidths;
  const series = samples.map((sample) => {
    if (sample.data.length === 0) return null;
    const points = toScatterPoints(sample);
    return allOnlyWidths ? points.map(({ x, y }) => ({ x: y, y: x })) : points;
  });
  return { isTwoDimensional, series };
}

/** The values of one measure in a sample's valid rows; zeros and rows giving no Q are left out. */
export function measureValues(measure: MeasureKey, sample: Sample): number[] {
  const values: number[] = [];
  for (const [lengthText, widthText] of validRows(sample.data)) {
    const length = toCellNumber(lengthText);
    const width = toCellNumber(widthText);
    if (measure === "length") {
      if (length !== 0) values.push(length);
    } else if (measure === "width") {
      if (width !== 0) values.push(width);
    } else if (length !== 0 && width !== 0) {
      values.push(length / width);
    }
  }
  // A bin needs a finite position; infinite or undefined values would never end the binning.
  return values.filter(Number.isFinite);
}

export interface BinRange {
  min: number;
  max: number;
  width: number;
}

export function chooseBinWidth(range: number): number {
  let width = 10;
  if (range <= 50) width = 5;
  if (range <= 20) width = 2;
  if (range <= 10) width = 1;
  if (range <= 5) width = 0.5;
  if (range <= 2) width = 0.25;
  if (range <= 1) width = 0.1;
  if (range <= 0.5) width = 0.05;
  return width;
}

/** Enough for any sensible spread; wider data get coarser bins so drawing stays quick. */
export const maxBinCount = 1000;

export function binRange(valueLists: number[][]): BinRange | undefined {
  let smallest = Infinity;
  let largest = -Infinity;
  for (const values of valueLists) {
    for (const value of values) {
      if (value < smallest) smallest = value;
      if (value > largest) largest = value;
    }
  }
  if (smallest > largest) return undefined;
  const min = Math.floor(smallest);
  const max = Math.ceil(largest);
  let width = chooseBinWidth(max - min);
  while ((max - min) / width > maxBinCount) width *= 10;
  return { min, max, width };
}

/**
 * Counts per bin, the starts accumulating by repeated addition so that each bin ends exactly
 * where the next begins and every value falls in one bin.
 */
export function binCounts(values: number[], range: BinRange): Point[] {
  if (values.length === 0) return [];
  const points: Point[] = [];
  for (let start = range.min; start <= range.max; ) {
    const end = start + range.width;
    let count = 0;
    for (const value of values) if (value >= start && value < end) count++;
    points.push({ x: start, y: count });
    start = end;
  }
  return points;
}

export type HistogramData = Record<MeasureKey, Point[][]>;

export function computeHistogramData(samples: Sample[]): HistogramData {
  const result = {} as HistogramData;
  for (const measure of measureKeys) {
    const valueLists = samples.map((sample) => measureValues(measure, sample));
    const range = binRange(valueLists);
    result[measure] = valueLists.map((values) => (range ? binCounts(values, range) : []));
  }
  return result;
}

export interface BoxDatum {
  x: number;
  y: number[];
}

/** The five values of one sample's box, or nothing when the measure has no summary. */
export function toBoxDatum(
  data: StatisticsData,
  measure: MeasureKey,
  position: number,
  meanSd: boolean,
): BoxDatum | undefined {
  let values: number[] | undefined;
  if (meanSd) {
    const summary = data.meanSdRaw[measure];
    if (summary) values = [summary.min, summary.minSd, summary.mean, summary.maxSd, summary.max];
  } else {
    const summary = data.boxPlotRaw[measure];
    if (summary) values = [summary.min, summary.q1, summary.median, summary.q3, summary.max];
  }
  if (!values) return undefined;
  // Non-numbers are dropped; so are infinities, which a linear value axis cannot show.
  const finite = values.filter(Number.isFinite);
  return finite.length > 0 ? { x: position, y: finite } : undefined;
}
