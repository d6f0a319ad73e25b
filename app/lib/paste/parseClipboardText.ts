export interface ParsedPaste {
  dimension: 1 | 2;
  rows: string[][];
}

// A measuring tool appends these lines after the data; order of removal matters for overlapping lines.
const summaryLines = ["Max", "Min", "Ave", "StdDev"].map(
  (name) => new RegExp(`\\n${name}\\t[^\\n]+\\d`, "g"),
);

const oneColumn = /^[\d.]+(?:\n[\d.]+)*$/;
const twoColumns = /^[\d.]+\t[\d.]+(?:\n[\d.]+\t[\d.]+)*$/;
const threeColumns = /^[\d.]+\t[\d.]+\t[\d.]+(?:\n[\d.]+\t[\d.]+\t[\d.]+)*$/;

/**
 * The whole number a cell of digits alone writes, as decimal digits without leading zeros;
 * undefined for any other cell, so a column with a point anywhere is measurements, never row
 * numbers (sorted lengths such as 8.2, 9.5, 10.1 would otherwise be dropped). Kept as text: row
 * numbers are compared by adding one, which a double loses beyond 2^53 (three equal cells of
 * 1e300 would count as 1, 2, 3).
 */
function wholeNumber(cell: string): string | undefined {
  return /^\d+$/.test(cell) ? cell.replace(/^0+(?=\d)/, "") : undefined;
}

/** One more than a whole number written in decimal digits. */
function plusOne(digits: string): string {
  let last = digits.length - 1;
  while (last >= 0 && digits[last] === "9") last--;
  if (last < 0) return `1${"0".repeat(digits.length)}`;
  const raised = String.fromCharCode(digits.charCodeAt(last) + 1);
  return digits.slice(0, last) + raised + "0".repeat(digits.length - 1 - last);
}

/** True when the first cells are whole numbers counting up by one from a positive start, over at least three lines. */
export function hasRowNumberColumn(lines: readonly (readonly string[])[]): boolean {
  if (lines.length < 3) return false;
  let expected = wholeNumber(lines[0][0] ?? "");
  if (expected === undefined || expected === "0") return false;
  for (const line of lines) {
    if (wholeNumber(line[0] ?? "") !== expected) return false;
    expected = plusOne(expected);
  }
  return true;
}

/** Reads pasted plain text of one, two or three tab-separated numeric columns; undefined for any other shape. */
export function parseClipboardText(text: string): ParsedPaste | undefined {
  let normalized = text.replace(/\r\n/g, "\n").replace(/\r/g, "\n").replace(/\t+/g, "\t");
  for (const summary of summaryLines) normalized = normalized.replace(summary, "");
  normalized = normalized.trim();

  let columns: 1 | 2 | 3;
  if (oneColumn.test(normalized)) columns = 1;
  else if (twoColumns.test(normalized)) columns = 2;
  else if (threeColumns.test(normalized)) columns = 3;
  else return undefined;

  const lines = normalized.split("\n").map((line) => line.split("\t"));
  if (columns === 1) return { dimension: 1, rows: lines };
  if (columns === 3) return { dimension: 2, rows: lines.map((line) => line.slice(1)) };
  if (hasRowNumberColumn(lines)) return { dimension: 1, rows: lines.map((line) => line.slice(1)) };
  return { dimension: 2, rows: lines };
}
