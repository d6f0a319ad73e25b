"use client";

import { useMemo } from "react";
import type { Sample } from "@/lib/state";
import { computeHistogramData, type HistogramData } from "./chartData";

// The card and the dialog draw the same samples: the second one takes the first one's bins.
let latest: { samples: Sample[]; data: HistogramData } | undefined;

function histogramDataOf(samples: Sample[]): HistogramData {
  if (latest?.samples !== samples) latest = { samples, data: computeHistogramData(samples) };
  return latest.data;
}

/** Bins and counts of every measure, shared bins across samples, computed once per change of the samples. */
export function useHistogramData(samples: Sample[]): HistogramData {
  return useMemo(() => histogramDataOf(samples), [samples]);
}
