"use client";

import { useMemo } from "react";
import type { Sample } from "@/lib/state";
import { computeHistogramData, type HistogramData } from "./chartData";

/** Bins and counts of every measure, shared bins across samples, computed once per change of the samples. */
export function useHistogramData(samples: Sample[]): HistogramData {
  return useMemo(() => computeHistogramData(samples), [samples]);
}
