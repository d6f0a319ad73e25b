import { useAtomValue } from "jotai";
import { useMemo } from "react";
import { buildOutputText } from "@/lib/statistics";
import type { StatisticsData } from "@/lib/statistics";
import { outputItemsAtom, unitAtom } from "@/lib/state";

/** The one-line description of a record, rebuilt when the record, the switches or the unit change. */
export function useOutputText(data: StatisticsData): string {
  const items = useAtomValue(outputItemsAtom);
  const unit = useAtomValue(unitAtom);
  return useMemo(() => buildOutputText(data, items, unit), [data, items, unit]);
}
