/**
 * Rounds to `decimals` places; a product exactly halfway goes toward positive infinity,
 * for negative values too (Math.round's own rule), so −1.25 becomes −1.2.
 */
export function roundTo(value: number, decimals = 2): number {
  const factor = 10 ** decimals;
  return Math.round(value * factor) / factor;
}
