import type { ChartTitles, OutputItems } from "./types";

/** One colour per sample position; its length is also the sample limit. */
export const sampleColors: readonly string[] = [
  "var(--tn-purple)",
  "var(--tn-orange)",
  "var(--tn-blue)",
  "var(--tn-pink)",
  "var(--tn-green)",
  "var(--tn-gold)",
  "var(--tn-red)",
  "var(--tn-yellow)",
];

export const defaultOutputItems: Readonly<OutputItems> = {
  length: true,
  width: true,
  n: true,
  meanLength: true,
  meanWidth: true,
  q: true,
  meanQ: true,
  seL: false,
  seW: false,
  CILength: false,
  CIWidth: false,
  seQ: false,
  CIQ: false,
};

export const defaultChartTitles: Readonly<ChartTitles> = {
  scatter: "傾向を見る",
  boxplot: "標本を比較する",
  histogram: "分布を見る",
};

/** Label of a sample added when the list will hold `count` samples. */
export function sampleLabel(count: number): string {
  return `標本 ${count}`;
}
