import { Domain } from "victory";
import { pointsExtent, type BoxDatum, type Point } from "./chartData";
import { dataDomain, type Padding } from "./chartFrame";

/** What the chart library needs to pad an axis' domain: the drawing's size and paddings. */
export interface DrawingFrame {
  width: number;
  height: number;
  padding: Padding;
  domainPadding: number;
  /** The value axis runs horizontally (the box plot). */
  horizontal?: boolean;
}

export type Axis = "x" | "y";

/** The domain the chart draws an axis over: the data's ends padded by the frame's domainPadding. */
export function paddedDomain(domain: [number, number], axis: Axis, frame: DrawingFrame): [number, number] {
  const { width, height, padding, domainPadding, horizontal } = frame;
  return Domain.getDomain({ domain: { [axis]: domain }, width, height, padding, domainPadding, horizontal }, axis);
}

/**
 * True when the padded domain, and the span that the scale and the ticks divide by, are finite.
 * The padding multiplies the data's span before it divides, so values far below the largest
 * double can already overflow: about a fiftieth of it for an axis that starts near 0.
 */
export function canDrawDomain(domain: [number, number], axis: Axis, frame: DrawingFrame): boolean {
  const [low, high] = paddedDomain(domain, axis, frame);
  return Number.isFinite(low) && Number.isFinite(high) && Number.isFinite(high - low);
}

/**
 * The largest magnitude up to which the values can be drawn on the axis: Infinity when all of
 * them can, -1 when none can. Only the largest magnitudes are given up, as few as it takes.
 */
export function drawableBound(values: readonly number[], axis: Axis, frame: DrawingFrame): number {
  if (values.every(Number.isFinite) && canDrawDomain(dataDomain(values), axis, frame)) return Infinity;
  const magnitudes = [...new Set(values.filter(Number.isFinite).map(Math.abs))].sort((a, b) => a - b);
  const fits = (bound: number) => canDrawDomain(dataDomain(values.filter((v) => Math.abs(v) <= bound)), axis, frame);
  // Fewer and smaller values never widen the domain, so the bounds that fit are a prefix.
  let fitting = -1;
  let unfitting = magnitudes.length;
  while (unfitting - fitting > 1) {
    const middle = (fitting + unfitting) >>> 1;
    if (fits(magnitudes[middle])) fitting = middle;
    else unfitting = middle;
  }
  return fitting >= 0 ? magnitudes[fitting] : -1;
}

export interface FittedScatter {
  /** Per sample in sample order, with the points that the axes can draw; null as in the layout. */
  series: (Point[] | null)[];
  domain: { x: [number, number]; y: [number, number] };
}

function scatterDomain(series: (Point[] | null)[], isTwoDimensional: boolean): FittedScatter["domain"] {
  const ends: { x: number[]; y: number[] } = { x: [], y: [] };
  for (const points of series) {
    if (!points || points.length === 0) continue;
    const extent = pointsExtent(points);
    ends.x.push(...extent.x);
    ends.y.push(...extent.y);
  }
  return { x: dataDomain(ends.x), y: isTwoDimensional ? dataDomain(ends.y) : [-10, 10] };
}

/**
 * The points of the scatter plot and its domains for a drawing of this frame. Every point is
 * kept unless one of its values is too large for its axis; the domains come from the series'
 * ends, so the usual drawing costs no pass over the points.
 */
export function fitScatter(series: (Point[] | null)[], isTwoDimensional: boolean, frame: DrawingFrame): FittedScatter {
  const domain = scatterDomain(series, isTwoDimensional);
  const fitsX = canDrawDomain(domain.x, "x", frame);
  const fitsY = !isTwoDimensional || canDrawDomain(domain.y, "y", frame);
  if (fitsX && fitsY) return { series, domain };
  const all = series.flatMap((points) => points ?? []);
  const xBound = fitsX ? Infinity : drawableBound(all.map((p) => p.x), "x", frame);
  const yBound = fitsY ? Infinity : drawableBound(all.map((p) => p.y), "y", frame);
  const kept = series.map((points) => points && points.filter(({ x, y }) => Math.abs(x) <= xBound && Math.abs(y) <= yBound));
  return { series: kept, domain: scatterDomain(kept, isTwoDimensional) };
}

/** The boxes of one box-plot panel with the values its value axis can draw, and that axis' domain. */
export function fitBoxes(data: BoxDatum[], frame: DrawingFrame): { data: BoxDatum[]; domain: [number, number] } {
  const bound = drawableBound(
    data.flatMap((datum) => datum.y),
    "y",
    frame,
  );
  const kept =
    bound === Infinity
      ? data
      : data.map(({ x, y }) => ({ x, y: y.filter((value) => Math.abs(value) <= bound) })).filter((datum) => datum.y.length > 0);
  return { data: kept, domain: dataDomain(kept.flatMap((datum) => datum.y)) };
}
