import { useSetAtom, useStore } from "jotai";
import { useEffect } from "react";
import { toast } from "react-toastify";
import { currentSampleIndexAtom, sampleColors, samplesAtom } from "@/lib/state";
import type { SampleRow } from "@/lib/state";
import { applyDocumentPaste, isEditableElement, parseClipboardText, toSampleRows } from "@/lib/paste";

/**
 * While mounted, a paste outside any editable element fills the selected sample or adds a new one.
 * `onRowsPasted` hears of the rows list that became the selected sample's rows.
 */
export function useDocumentPaste(onRowsPasted?: (rows: SampleRow[]) => void): void {
  const store = useStore();
  const setSamples = useSetAtom(samplesAtom);
  const setCurrentIndex = useSetAtom(currentSampleIndexAtom);

  useEffect(() => {
    const onPaste = (event: ClipboardEvent) => {
      if (isEditableElement(document.activeElement)) return;
      const parsed = parseClipboardText(event.clipboardData?.getData("text/plain") ?? "");
      if (!parsed) return;
      const rows = toSampleRows(parsed);
      event.preventDefault();

      // Read at the moment of the paste so the decision and the write see the same samples.
      const samples = store.get(samplesAtom);
      const current = store.get(currentSampleIndexAtom);
      const limit = sampleColors.length;
      const result = applyDocumentPaste(samples, current, rows, limit);
      if (result.samples !== samples) {
        onRowsPasted?.(rows);
        setSamples((prev) => applyDocumentPaste(prev, current, rows, limit).samples);
        setCurrentIndex(result.currentIndex);
      }
      toast(result.message);
    };
    document.addEventListener("paste", onPaste);
    return () => document.removeEventListener("paste", onPaste);
  }, [store, setSamples, setCurrentIndex, onRowsPasted]);
}
