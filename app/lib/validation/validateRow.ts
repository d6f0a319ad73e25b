import type { SampleRow } from "../state/types";
import { isNumeric } from "./cellNumber";

export const ValidationMessages = {
  lengthNotNumeric: "長さが数値ではありません",
  widthNotNumeric: "幅が数値ではありません",
  widthMissing: "幅が入力されていません",
  lengthMissing: "長さが入力されていません",
} as const;

export type ValidationMessage = (typeof ValidationMessages)[keyof typeof ValidationMessages];

/** Whole-sample facts that decide whether a one-dimensional row counts. */
export interface SampleShape {
  allLengthsEmpty: boolean;
  allWidthsEmpty: boolean;
}

export function allLengthsEmpty(rows: readonly SampleRow[]): boolean {
  return rows.every((row) => row[0] === "");
}

export function allWidthsEmpty(rows: readonly SampleRow[]): boolean {
  return rows.every((row) => row[1] === "");
}

export function sampleShape(rows: readonly SampleRow[]): SampleShape {
  return { allLengthsEmpty: allLengthsEmpty(rows), allWidthsEmpty: allWidthsEmpty(rows) };
}

const shapeCache = new WeakMap<readonly SampleRow[], SampleShape>();

/**
 * `sampleShape` remembered per rows list, so every row of a large sample shares one scan.
 * Row lists are replaced, never changed in place, so the list itself is a safe key.
 */
export function cachedSampleShape(rows: readonly SampleRow[]): SampleShape {
  let shape = shapeCache.get(rows);
  if (!shape) {
    shape = sampleShape(rows);
    shapeCache.set(rows, shape);
  }
  return shape;
}

/** `validateRow` with the whole-sample scan already done, for checking many rows of one sample. */
export function validateRowWithShape(
  length: string,
  width: string,
  shape: SampleShape,
): ValidationMessage | undefined {
  if (length !== "" && width !== "") {
    if (!isNumeric(length)) return ValidationMessages.lengthNotNumeric;
    if (!isNumeric(width)) return ValidationMessages.widthNotNumeric;
    return undefined;
  }
  if (shape.allLengthsEmpty && length === "" && isNumeric(width)) return undefined;
  if (shape.allWidthsEmpty && width === "" && isNumeric(length)) return undefined;
  return length !== "" ? ValidationMessages.widthMissing : ValidationMessages.lengthMissing;
}

/** Nothing when the row counts; otherwise the message that says why it does not. */
export function validateRow(
  length: string,
  width: string,
  rows: readonly SampleRow[],
): ValidationMessage | undefined {
  return validateRowWithShape(length, width, cachedSampleShape(rows));
}

/** The rows of a sample that count for statistics and charts, in order, scanning the sample once. */
export function validRows(rows: readonly SampleRow[]): SampleRow[] {
  const shape = sampleShape(rows);
  return rows.filter((row) => validateRowWithShape(row[0], row[1], shape) === undefined);
}
