import type { Page } from "playwright-core";
import type { ChartTitles, Sample, SampleRow } from "@/lib/state";

export interface ChartsWindow {
  charts: { setSamples(samples: Sample[]): void; titles(): ChartTitles };
}

export async function setSamples(page: Page, samples: Sample[]): Promise<void> {
  await page.evaluate((value) => (window as unknown as ChartsWindow).charts.setSamples(value), samples);
}

export async function storedTitles(page: Page): Promise<ChartTitles> {
  return page.evaluate(() => (window as unknown as ChartsWindow).charts.titles());
}

/** A sample of rows made from a seed, so every sample of a fixture looks different. */
export function seededSample(label: string, count: number, seed: number, shift = 0): Sample {
  let state = seed;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  const data: SampleRow[] = [];
  for (let i = 0; i < count; i++) {
    const length = 10 + shift + next() * 6;
    const width = 4 + shift / 3 + next() * 2;
    data.push([length.toFixed(2), width.toFixed(2)]);
  }
  return { label, data };
}

/** Three samples with both measures, drawn apart from each other. */
export const threeSamples: Sample[] = [
  seededSample("標本 1", 30, 1, 0),
  seededSample("標本 2", 25, 2, 4),
  seededSample("標本 3", 20, 3, 8),
];
