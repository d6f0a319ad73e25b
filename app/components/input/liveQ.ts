import { toCellNumber } from "@/lib/validation";

/** Q of a line's texts to two decimals (halves up), or "-" when either text is zero or not a number. */
export function liveQ(length: string, width: string): string {
  const l = toCellNumber(length);
  const w = toCellNumber(width);
  if (!l || !w) return "-";
  return String(Math.round((l / w) * 100) / 100);
}
