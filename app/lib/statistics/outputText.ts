import type { OutputItems } from "../state/types";
import { formatValue } from "./formatNumber";
import type { MeasureKey, StatValue, StatisticsData } from "./types";

const isNumber = (value: StatValue): value is number => typeof value === "number";

/** mean − SD to mean + SD, with the minimum and maximum in brackets where they differ. */
export function rangeText(data: StatisticsData, k: MeasureKey): string {
  const min = data.min[k];
  const max = data.max[k];
  const minSd = data.min_sd[k];
  const maxSd = data.max_sd[k];
  const single =
    data.n === 1 ||
    (minSd === "-" && maxSd === "-" && min === max) ||
    (isNumber(minSd) && minSd === min && isNumber(maxSd) && maxSd === max && min === max);
  if (single) return formatValue(min);

  let text = "";
  if (isNumber(minSd)) {
    if (minSd !== min) text += `(${formatValue(min)}–)`;
    text += formatValue(minSd);
  } else {
    text += formatValue(min);
  }
  text += "–";
  if (isNumber(maxSd)) {
    text += formatValue(maxSd);
    if (maxSd !== max) text += `(–${formatValue(max)})`;
  } else {
    text += formatValue(max);
  }
  return text;
}

export function intervalText(data: StatisticsData, k: MeasureKey): string {
  const lower = data.min_95[k];
  const upper = data.max_95[k];
  return lower === upper ? formatValue(lower) : `${formatValue(lower)}–${formatValue(upper)}`;
}

export function meanText(data: StatisticsData, k: MeasureKey, label: string): string {
  return `mean ${label} = ${formatValue(data.mean[k])} ± ${formatValue(data.sd[k])}`;
}

/** Every hyphen-minus not followed by a digit is a missing value; minus signs stay. */
export function markMissing(text: string): string {
  return text.replace(/-(?![0-9])/g, "#");
}

export function buildOutputText(data: StatisticsData, items: OutputItems, unit: string): string {
  const main: string[] = [];
  if (items.length) main.push(rangeText(data, "length"));
  if (items.width) main.push(rangeText(data, "width"));

  const mean: string[] = [];
  if (items.n) mean.push(`n = ${data.n}`);
  if (items.meanLength) mean.push(meanText(data, "length", "length"));
  if (items.meanWidth) mean.push(meanText(data, "width", "width"));
  if (items.q) mean.push(`Q = ${rangeText(data, "q")}`);
  if (items.meanQ) mean.push(meanText(data, "q", "Q"));

  const ci: string[] = [];
  if (items.seL) ci.push(`seL = ${formatValue(data.se.length)}`);
  if (items.seW) ci.push(`seW = ${formatValue(data.se.width)}`);
  if (items.CILength || items.CIWidth) {
    const intervals: string[] = [];
    if (items.CILength) intervals.push(intervalText(data, "length"));
    if (items.CIWidth) intervals.push(intervalText(data, "width"));
    ci.push(`95% = ${intervals.join(" × ")}`);
  }
  if (items.seQ) ci.push(`seQ = ${formatValue(data.se.q)}`);
  if (items.CIQ) ci.push(`95%Q = ${intervalText(data, "q")}`);

  let text = main.join(" × ");
  if (main.length > 0) {
    text += ` ${unit}`;
    if (mean.length > 0 || ci.length > 0) text += ", ";
  }
  if (mean.length > 0) text += `(${mean.join(", ")})`;
  if (mean.length > 0 && ci.length > 0) text += ", ";
  if (ci.length > 0) text += `(${ci.join(", ")})`;
  return markMissing(text);
}

/** Cuts the text into runs: each "#" alone, and every stretch between them. */
export function splitMissingRuns(text: string): string[] {
  return text.split(/(#)/).filter((run) => run !== "");
}
