import { useAtomValue } from "jotai";
import { useCallback, useContext, useEffect, useRef, useState } from "react";
import type { ClipboardEvent, RefObject } from "react";
import { toast } from "react-toastify";
import { samplesAtom, useCurrentSampleData } from "@/lib/state";
import type { SampleRow } from "@/lib/state";
import { mergePastedRows, parseClipboardText, rowsReadMessage, spliceMergedRows } from "@/lib/paste";
import type { Column } from "@/lib/paste";
import { RevealRowContext } from "./RevealRowContext";
import type { RowRefs } from "./useRowRefs";

export interface CellPaste {
  handlePaste: (column: Column) => (event: ClipboardEvent<HTMLInputElement>) => void;
  /**
   * Set from a paste the table takes until its focus move is done: the line's blur in between
   * must not store the line's texts over the paste. A ref, not state: the blur must see it
   * without waiting for a render.
   */
  isPasting: RefObject<boolean>;
}

/**
 * Paste into one table line's fields: merges the clipboard rows and guards the line's store-on-blur.
 * `showRow` puts the line's new row into its fields: the stored row may not change (the same
 * value pasted over an edit not yet stored), and the fields must not keep the edit.
 */
export function useCellPaste(refs: RowRefs[], index: number, showRow: (row: SampleRow) => void): CellPaste {
  const samples = useAtomValue(samplesAtom);
  const { data, setData } = useCurrentSampleData(samples);
  const reveal = useContext(RevealRowContext);
  const isPasting = useRef(false);
  const [focusIndex, setFocusIndex] = useState<number | null>(null);

  useEffect(() => {
    if (focusIndex === null) return;
    const target = refs[focusIndex]?.width.current;
    if (!target) return;
    target.focus();
    isPasting.current = false;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the request waits for its line's field to exist; focusing it ends the request
    setFocusIndex(null);
  }, [focusIndex, refs]);

  const handlePaste = useCallback(
    (column: Column) => (event: ClipboardEvent<HTMLInputElement>) => {
      const parsed = parseClipboardText(event.clipboardData.getData("text/plain"));
      if (!parsed) return;
      const merged = mergePastedRows(parsed, data, index, column);
      if (!merged) return;
      isPasting.current = true;
      setData(spliceMergedRows(data, merged, index, parsed.dimension));
      showRow(merged[0]);
      event.preventDefault();
      reveal(index + merged.length - 1);
      setFocusIndex(index + merged.length - 1);
      toast(rowsReadMessage(merged.length));
    },
    [data, setData, index, reveal, showRow],
  );

  return { handlePaste, isPasting };
}
