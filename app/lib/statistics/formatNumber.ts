import type { StatValue } from "./types";

/**
 * Shortest round-trip decimal form. The language's own number-to-text conversion already
 * prints −0 as "0", uses exponent forms from 1e21 and below 1e-6, and prints the non-finite values.
 */
export function formatNumber(value: number): string {
  return String(value);
}

/** A statistic as shown: numbers printed, markers (and the blank of the correlation) unchanged. */
export function formatValue(value: StatValue | " "): string {
  return typeof value === "number" ? formatNumber(value) : value;
}

/** What follows each number of a percentage row. */
export const percentSign = "%";

/** A cell of the table or the copy: a number printed with the row's suffix; markers and blanks without. */
export function formatCell(value: StatValue | " ", suffix = ""): string {
  return typeof value === "number" ? formatNumber(value) + suffix : value;
}
