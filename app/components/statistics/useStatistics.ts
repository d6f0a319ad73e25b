import { useAtomValue } from "jotai";
import { useMemo } from "react";
import { decimalPlacesAtom, samplesAtom } from "@/lib/state";
import { computeStatistics } from "@/lib/statistics";
import type { StatisticsData } from "@/lib/statistics";

/** One record per sample in sample order, rebuilt exactly when the samples or the decimals change. */
export function useStatistics(): StatisticsData[] {
  const samples = useAtomValue(samplesAtom);
  const decimals = useAtomValue(decimalPlacesAtom);
  return useMemo(() => computeStatistics(samples, decimals), [samples, decimals]);
}
