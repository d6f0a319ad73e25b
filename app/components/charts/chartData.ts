import type { Sample } from "@/lib/state";
import type { MeasureKey, StatisticsData } from "@/lib/statistics";
import { cachedSampleValues, measureKeys } from "@/lib/statistics";
import { perRows } from "./perRows";

export interface Point {
  x: number;
  y: number;
}

/**
 * Largest magnitude the histogram bins. Its bins are whole steps from a whole-number start, so
 * nothing beyond is counted; the scatter and box plots leave out only what their own axes cannot
 * draw (`drawableBound`).
 */
export const largestBinned = 1e300;

export function isBinned(value: number): boolean {
  return Math.abs(value) <= largestBinned;
}

/**
 * Length against width of every valid row, in row order (an empty cell counts as 0). The
 * numbers are the statistics' own, converted once per version of the rows.
 */
export function toScatterPoints(sample: Sample): Point[] {
  const { length, width } = cachedSampleValues(sample.data);
  const points: Point[] = [];
  for (let i = 0; i < length.length; i++) points.push({ x: length[i], y: width[i] });
  return points;
}

const pointsOfRows = perRows((data) => toScatterPoints({ label: "", data }));
const swappedPoints = new WeakMap<Point[], Point[]>();

function swapped(points: Point[]): Point[] {
  let result = swappedPoints.get(points);
  if (!result) {
    result = points.map(({ x, y }) => ({ x: y, y: x }));
    swappedPoints.set(points, result);
  }
  return result;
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
    // The same rows give the same list, so the drawing of an unchanged sample is not redone.
    const points = pointsOfRows(sample.data);
    return allOnlyWidths ? swapped(points) : points;
  });
  return { isTwoDimensional, series };
}

/** The values of one measure in a sample's valid rows; zeros and rows giving no Q are left out. */
export function measureValues(measure: MeasureKey, sample: Sample): number[] {
  const { length, width, q } = cachedSampleValues(sample.data);
  const values: number[] = [];
  for (let i = 0; i < length.length; i++) {
    if (measure === "length") {
      if (length[i] !== 0) values.push(length[i]);
    } else if (measure === "width") {
      if (width[i] !== 0) values.push(width[i]);
    } else if (length[i] !== 0 && width[i] !== 0) {
      values.push(q[i]);
    }
  }
  return values.filter(isBinned);
}

export interface PointsExtent {
  x: [low: number, high: number];
  y: [low: number, high: number];
}

const extents = new WeakMap<Point[], PointsExtent>();

/** Smallest and largest x and y of a non-empty list, remembered per list. */
export function pointsExtent(points: Point[]): PointsExtent {
  let extent = extents.get(points);
  if (!extent) {
    extent = { x: [Infinity, -Infinity], y: [Infinity, -Infinity] };
    for (const { x, y } of points) {
      if (x < extent.x[0]) extent.x[0] = x;
      if (x > extent.x[1]) extent.x[1] = x;
      if (y < extent.y[0]) extent.y[0] = y;
      if (y > extent.y[1]) extent.y[1] = y;
    }
    extents.set(points, extent);
  }
  return extent;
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
 * The starts of the bins, accumulated by repeated addition so that each bin ends exactly where
 * the next begins; the last entry is the end of the last bin. Undefined when the bins cannot be
 * formed: against values of a large magnitude a small width is lost in rounding and the next
 * start would equal this one.
 */
export function binEdges(range: BinRange): number[] | undefined {
  // Rounding may shorten each step, but never below half the width: twice the bound is a runaway.
  const edges = [range.min];
  for (let start = range.min; start <= range.max; ) {
    const end = start + range.width;
    if (!(end > start) || edges.length > 2 * maxBinCount + 2) return undefined;
    edges.push(end);
    start = end;
  }
  return edges;
}

/**
 * Counts per bin. Where the bins cannot be formed, one bin at the range's start holds every
 * value: it draws no area, like the single bin of equal values, and the axes still show.
 */
export function binCounts(values: number[], range: BinRange, edges = binEdges(range)): Point[] {
  if (values.length === 0) return [];
  if (!edges) return [{ x: range.min, y: values.length }];
  const counts = new Array<number>(edges.length - 1).fill(0);
  for (const value of values) {
    // The last edge not above the value starts its bin; every value lies below the final edge.
    let low = 0;
    let high = edges.length - 1;
    while (high - low > 1) {
      const middle = (low + high) >>> 1;
      if (edges[middle] <= value) low = middle;
      else high = middle;
    }
    counts[low]++;
  }
  return counts.map((count, index) => ({ x: edges[index], y: count }));
}

export type HistogramData = Record<MeasureKey, Point[][]>;

const measureValuesOfRows = Object.fromEntries(
  measureKeys.map((measure) => [measure, perRows((data) => measureValues(measure, { label: "", data }))]),
) as Record<MeasureKey, (rows: Sample["data"]) => number[]>;

export function computeHistogramData(samples: Sample[]): HistogramData {
  const result = {} as HistogramData;
  for (const measure of measureKeys) {
    const valueLists = samples.map((sample) => measureValuesOfRows[measure](sample.data));
    const range = binRange(valueLists);
    const edges = range && binEdges(range);
    result[measure] = valueLists.map((values) => (range ? binCounts(values, range, edges) : []));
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
  // Non-numbers are left out; what the value axis cannot draw is left out with the frame's size.
  const numbers = values.filter((value) => !Number.isNaN(value));
  return numbers.length > 0 ? { x: position, y: numbers } : undefined;
}
