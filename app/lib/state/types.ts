/** One measurement row: length text, then width text, each exactly as typed or pasted. */
export type SampleRow = [length: string, width: string];

export interface Sample {
  label: string;
  data: SampleRow[];
}

export interface OutputItems {
  length: boolean;
  width: boolean;
  n: boolean;
  meanLength: boolean;
  meanWidth: boolean;
  q: boolean;
  meanQ: boolean;
  seL: boolean;
  seW: boolean;
  CILength: boolean;
  CIWidth: boolean;
  seQ: boolean;
  CIQ: boolean;
}

export type ChartKey = "scatter" | "boxplot" | "histogram";

/**
 * Which half of the output area a narrow window shows. The page shell holds it; the charts
 * receive it only to measure their containers again when it changes.
 */
export type PageMode = "result" | "charts";

export type ChartTitles = Record<ChartKey, string>;

export type Unit = "μm" | "mm" | "cm";
