import { useAtomValue } from "jotai";
import { useEffect, useRef } from "react";
import { samplesAtom, useCurrentSampleData } from "@/lib/state";

/** Empties the selected sample's rows once, when the page is first shown. */
export function useEmptySelectedSampleOnce(): void {
  const samples = useAtomValue(samplesAtom);
  const { setData } = useCurrentSampleData(samples);
  const done = useRef(false);
  useEffect(() => {
    if (done.current) return;
    done.current = true;
    setData([]);
  }, [setData]);
}
