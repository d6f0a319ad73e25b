import type { Sample, SampleRow } from "../state/types";
import type { ParsedPaste } from "./parseClipboardText";

export type Column = "length" | "width";

/**
 * The rows that a paste into the `column` field of row `start` puts in place of the stored ones;
 * undefined when pairs are pasted into a width field, which cannot take them.
 */
export function mergePastedRows(
  parsed: ParsedPaste,
  rows: readonly SampleRow[],
  start: number,
  column: Column,
): SampleRow[] | undefined {
  if (parsed.dimension === 2) {
    return column === "length" ? parsed.rows.map(([length, width]) => [length, width]) : undefined;
  }
  return parsed.rows.map(([value], offset) => {
    const stored = rows[start + offset];
    return column === "length" ? [value, stored?.[1] ?? ""] : [stored?.[0] ?? "", value];
  });
}

/**
 * Puts merged rows into the stored rows at `start`: a column overwrites as many rows as it has
 * values (adding rows at the end), a block of pairs replaces one row and pushes the rest down.
 */
export function spliceMergedRows(
  rows: readonly SampleRow[],
  merged: readonly SampleRow[],
  start: number,
  dimension: 1 | 2,
): SampleRow[] {
  const replaced = dimension === 1 ? merged.length : 1;
  return [...rows.slice(0, start), ...merged, ...rows.slice(start + replaced)];
}

/** Rows of a page-level paste: a single column is taken as widths. */
export function toSampleRows(parsed: ParsedPaste): SampleRow[] {
  return parsed.dimension === 1
    ? parsed.rows.map(([value]) => ["", value])
    : parsed.rows.map(([length, width]) => [length, width]);
}

export function rowsReadMessage(count: number): string {
  return `${count}行のデータを読み込みました`;
}

export const sampleLimitMessage = "標本の上限に達しています";

export interface DocumentPasteResult {
  samples: Sample[];
  currentIndex: number;
  message: string;
}

/**
 * A page-level paste: fills the selected sample when it has no rows, otherwise appends a new
 * sample up to `limit`. At the limit the samples and selection come back unchanged.
 */
export function applyDocumentPaste(
  samples: Sample[],
  currentIndex: number,
  newRows: SampleRow[],
  limit: number,
): DocumentPasteResult {
  const targetIndex = samples[currentIndex] ? currentIndex : 0;
  const target = samples[targetIndex];
  const message = rowsReadMessage(newRows.length);
  if (target && target.data.length === 0) {
    const next = samples.slice();
    next[targetIndex] = { ...target, data: newRows };
    return { samples: next, currentIndex: targetIndex, message };
  }
  if (samples.length >= limit) {
    return { samples, currentIndex, message: sampleLimitMessage };
  }
  return {
    samples: [...samples, { label: `標本 ${samples.length + 1}`, data: newRows }],
    currentIndex: samples.length,
    message,
  };
}
