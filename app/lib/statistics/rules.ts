// The statistical rules on plain value lists (row order kept). Callers guard the list lengths.
import { mean as ssMean, quickselect } from "simple-statistics";

/** Mean with compensated (Neumaier) summation in row order. */
export function mean(values: readonly number[]): number {
  return ssMean(values as number[]);
}

/** First value, replaced only by a strictly smaller one: a later NaN never wins. */
export function minimum(values: readonly number[]): number {
  let result = values[0];
  for (let i = 1; i < values.length; i++) if (values[i] < result) result = values[i];
  return result;
}

/** First value, replaced only by a strictly larger one. */
export function maximum(values: readonly number[]): number {
  let result = values[0];
  for (let i = 1; i < values.length; i++) if (values[i] > result) result = values[i];
  return result;
}

/** Sum of squared deviations from `m`, plainly added in row order, divided by n − 1. */
export function sampleVariance(values: readonly number[], m: number = mean(values)): number {
  let sum = 0;
  for (let i = 0; i < values.length; i++) {
    const d = values[i] - m;
    sum += d * d;
  }
  return sum / (values.length - 1);
}

export function sampleStandardDeviation(values: readonly number[], m?: number): number {
  return Math.sqrt(sampleVariance(values, m));
}

/** Covariance over the product of the standard deviations, divided one after the other. */
export function sampleCorrelation(
  x: readonly number[],
  y: readonly number[],
  mx: number = mean(x),
  my: number = mean(y),
): number {
  let sum = 0;
  for (let i = 0; i < x.length; i++) sum += (x[i] - mx) * (y[i] - my);
  const covariance = sum / (x.length - 1);
  return covariance / sampleStandardDeviation(x, mx) / sampleStandardDeviation(y, my);
}

export function standardError(values: readonly number[], sd: number): number {
  return sd / Math.sqrt(values.length);
}

export function coefficientOfVariation(m: number, sd: number): number {
  return (sd / m) * 100;
}

export function ciLower(m: number, se: number): number {
  return m - 1.96 * se;
}

export function ciUpper(m: number, se: number): number {
  return m + 1.96 * se;
}

/** 0-based sorted positions that the quantile at p reads (Hyndman and Fan definition 2). */
function quantilePositions(n: number, p: number): [number, number] {
  const h = n * p;
  if (Number.isInteger(h)) return [h - 1, h];
  const at = Math.ceil(h) - 1;
  return [at, at];
}

/**
 * Quantiles at each p of `ps` by the averaged inverse of the empirical distribution function.
 * Only the needed order statistics are selected, on a copy; NaN values rank above every
 * number, as an ascending sort of a typed array would place them.
 */
export function quantiles(values: readonly number[], ps: readonly number[]): number[] {
  const n = values.length;
  const copy: number[] = [];
  for (let i = 0; i < n; i++) if (!Number.isNaN(values[i])) copy.push(values[i]);
  const finite = copy.length;

  const wanted = new Set<number>();
  for (const p of ps) for (const position of quantilePositions(n, p)) wanted.add(position);
  const positions = [...wanted].filter((k) => k < finite).sort((a, b) => a - b);
  selectPositions(copy, positions, 0, positions.length - 1, 0, finite - 1);

  const at = (k: number) => (k < finite ? copy[k] : Number.NaN);
  return ps.map((p) => {
    const [lo, hi] = quantilePositions(n, p);
    return lo === hi ? at(lo) : (at(lo) + at(hi)) / 2;
  });
}

/** Places every order statistic of `positions` where a full sort would put it. */
function selectPositions(arr: number[], positions: number[], lo: number, hi: number, left: number, right: number) {
  if (lo > hi || left > right) return;
  const mid = (lo + hi) >> 1;
  const k = positions[mid];
  quickselect(arr, k, left, right);
  // The placed element is final; each side only holds values on its side of it.
  selectPositions(arr, positions, lo, mid - 1, left, k - 1);
  selectPositions(arr, positions, mid + 1, hi, k + 1, right);
}
