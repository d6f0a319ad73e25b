import { defaultOutputItems } from "../state/constants";
import type { OutputItems } from "../state/types";

/** Each switch with its button label, in the order the settings panel shows them. */
export const outputItemLabels: Readonly<Record<keyof OutputItems, string>> = {
  length: "長さ",
  width: "幅",
  n: "n",
  meanLength: "mean length",
  meanWidth: "mean width",
  q: "Q値",
  meanQ: "mean Q",
  seL: "seL",
  seW: "seW",
  CILength: "95%長さ",
  CIWidth: "95%幅",
  seQ: "seQ",
  CIQ: "95%Q",
};

const allOff: OutputItems = {
  length: false,
  width: false,
  n: false,
  meanLength: false,
  meanWidth: false,
  q: false,
  meanQ: false,
  seL: false,
  seW: false,
  CILength: false,
  CIWidth: false,
  seQ: false,
  CIQ: false,
};

export const lengthOnlyOutputItems: Readonly<OutputItems> = { ...allOff, length: true, n: true, meanLength: true };
export const widthOnlyOutputItems: Readonly<OutputItems> = { ...allOff, width: true, n: true, meanWidth: true };

/** The preset that fits the shape of a sample's data; with both flags the width-only one wins. */
export function outputItemsPreset(shape: { n: number; isOnlyLengths: boolean; isOnlyWidths: boolean }): OutputItems {
  if (shape.n === 0) return { ...defaultOutputItems };
  if (shape.isOnlyWidths) return { ...widthOnlyOutputItems };
  if (shape.isOnlyLengths) return { ...lengthOnlyOutputItems };
  return { ...defaultOutputItems };
}

/** The decimals kept for an entry naming the decimal place to round at, or undefined if not taken. */
export function decimalsFromEntry(entry: string): number | undefined {
  if (entry.trim() === "") return undefined;
  const place = Number(entry);
  return Number.isInteger(place) && place >= 1 && place <= 4 ? place - 1 : undefined;
}
