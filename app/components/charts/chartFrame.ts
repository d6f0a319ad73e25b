import type { PageMode } from "@/lib/state";
import type { MeasureKey } from "@/lib/statistics";

export interface ChartProps {
  mode?: PageMode;
  inDetail?: boolean;
}

export interface Padding {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

const pad = (top: number, bottom: number, left: number, right: number): Padding => ({ top, bottom, left, right });

/** Card and dialog paddings of each drawing; the dialog leaves room for the edge labels. */
export const framePadding = {
  scatter2d: { card: pad(5, 5, 5, 10), dialog: pad(5, 25, 35, 10) },
  scatter1d: { card: pad(5, 5, 5, 10), dialog: pad(5, 25, 10, 10) },
  histogram: { card: pad(5, 5, 5, 10), dialog: pad(5, 25, 35, 10) },
  boxplot: { card: pad(5, 5, 10, 10), dialog: pad(5, 25, 10, 10) },
} as const;

export const scatterDomainPadding = 50;
export const panelDomainPadding = 20;

/** Height of a panel title under its drawing. */
export const panelTitleHeight = 26;

export const panelTitles: Record<MeasureKey, string> = {
  length: "Length",
  width: "Width",
  q: "Q Value",
};

/** Stroke widths stay in pixels when a panel drawing is shown scaled down. */
const fixedStroke = { vectorEffect: "non-scaling-stroke" } as const;

export const axisStyle = {
  axis: {
    stroke: "var(--tn-gray-500)",
    strokeWidth: 2,
    strokeLinecap: "round",
    strokeLinejoin: "round",
    fill: "none",
    ...fixedStroke,
  },
  grid: { stroke: "var(--tn-gray-300)", strokeWidth: 1, fill: "none", ...fixedStroke },
  ticks: { stroke: "transparent", fill: "transparent", size: 5 },
  tickLabels: {
    fontSize: 12,
    fontWeight: 600,
    fontFamily: "var(--font-inter), sans-serif",
    fill: "var(--tn-gray-900)",
    letterSpacing: "normal",
    padding: 5,
  },
  axisLabel: { display: "none" },
} as const;

/**
 * How many panels fit beside each other: with all three measures a middle-width window keeps
 * only Length and Width, and the panels past the count are hidden.
 */
export function panelCount(shownPanels: number, inDetail: boolean, windowWidth: number): number {
  if (shownPanels !== 3 || inDetail) return shownPanels;
  if (windowWidth <= 710) return 2;
  if (windowWidth <= 800) return 3;
  if (windowWidth <= 1000) return 2;
  return 3;
}

export function currentWindowWidth(): number {
  return typeof window === "undefined" ? Infinity : window.innerWidth;
}

/** Size of one panel drawing; a container lower than the title leaves no height. */
export function panelSize(container: { width: number; height: number }, count: number) {
  return {
    width: count > 0 ? container.width / count : 0,
    height: Math.max(0, container.height - panelTitleHeight),
  };
}

/** Smallest to largest value; [0, 1] without values; equal ends widened so a scale can map them. */
export function dataDomain(values: Iterable<number>): [number, number] {
  let low = Infinity;
  let high = -Infinity;
  for (const value of values) {
    if (value < low) low = value;
    if (value > high) high = value;
  }
  if (low > high) return [0, 1];
  if (low === high) return low === 0 ? [0, 2e-10] : [low - 1e-10, high + 1e-10];
  return [low, high];
}
