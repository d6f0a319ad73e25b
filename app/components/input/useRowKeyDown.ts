import { useCallback } from "react";
import type { KeyboardEvent } from "react";
import type { RowsUpdate, SampleRow } from "@/lib/state";
import type { Column } from "@/lib/paste";
import { focusInput } from "./focusInput";
import type { RowRefs } from "./useRowRefs";

export interface RowKeyDownOptions {
  index: number;
  refs: RowRefs[];
  data: readonly SampleRow[];
  setData: (update: RowsUpdate) => void;
  length: string;
  width: string;
}

const emptyRow = (): SampleRow => ["", ""];

/** Spreadsheet-like moves between the table's fields; returns the key handler for one column. */
export function useRowKeyDown({ index, refs, data, setData, length, width }: RowKeyDownOptions) {
  return useCallback(
    (column: Column) => (event: KeyboardEvent<HTMLInputElement>) => {
      const input = event.currentTarget;
      const start = input.selectionStart ?? 0;
      const atStart = start === 0;
      const atEnd = start === input.value.length;
      const last = data.length - 1;
      const here = refs[index];
      const suppress = () => event.preventDefault();

      switch (event.key) {
        case "Backspace":
          if (column === "length" && atStart && length === "" && width === "" && index > 0) {
            suppress();
            setData(data.filter((_, i) => i !== index));
          } else if (column === "width" && atStart && width === "") {
            suppress();
            focusInput(here?.length, true);
          }
          return;
        case "Enter":
          // The default action is left alone; the new last line focuses itself once mounted.
          if (index === last) setData([...data, emptyRow()]);
          else focusInput(refs[index + 1]?.[column]);
          return;
        case "ArrowUp":
          if (index > 0 && atStart) {
            suppress();
            focusInput(refs[index - 1]?.[column]);
          }
          return;
        case "ArrowDown":
          if (index < last && atEnd) {
            suppress();
            focusInput(refs[index + 1]?.[column]);
          }
          return;
        case "ArrowLeft":
          if (column === "width" && atStart) {
            suppress();
            focusInput(here?.length, true);
          } else if (column === "length" && index > 0 && atStart) {
            suppress();
            focusInput(refs[index - 1]?.width);
          }
          return;
        case "ArrowRight":
          if (column === "length" && atEnd) {
            suppress();
            focusInput(here?.width);
          } else if (column === "width" && index < last && atEnd) {
            suppress();
            focusInput(refs[index + 1]?.length);
          }
          return;
        case "Escape":
          suppress();
          input.blur();
          return;
      }
    },
    [index, refs, data, setData, length, width],
  );
}
