import { useAtomValue, useSetAtom } from "jotai";
import { useCallback } from "react";
import { currentSampleIndexAtom, samplesAtom } from "./atoms";
import type { Sample, SampleRow } from "./types";

export type RowsUpdate = SampleRow[] | ((rows: SampleRow[]) => SampleRow[]);

export interface CurrentSampleData {
  data: SampleRow[];
  setData: (update: RowsUpdate) => void;
  current: number;
}

const noRows: SampleRow[] = [];

/** Replaces the rows of the sample at `index`, leaving every other sample record untouched. */
export function withSampleRows(samples: Sample[], index: number, update: RowsUpdate): Sample[] {
  const target = samples[index];
  if (!target) return samples;
  const rows = typeof update === "function" ? update(target.data) : update;
  if (rows === target.data) return samples;
  const next = samples.slice();
  next[index] = { ...target, data: rows };
  return next;
}

/** The selected sample's rows and a writer that always applies to the samples current at write time. */
export function useCurrentSampleData(samples: Sample[]): CurrentSampleData {
  const current = useAtomValue(currentSampleIndexAtom);
  const setSamples = useSetAtom(samplesAtom);
  const data = samples[current]?.data ?? noRows;
  const setData = useCallback(
    (update: RowsUpdate) => setSamples((prev) => withSampleRows(prev, current, update)),
    [setSamples, current],
  );
  return { data, setData, current };
}
