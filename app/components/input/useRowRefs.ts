import { createRef, useMemo } from "react";
import type { RefObject } from "react";

export interface RowRefs {
  length: RefObject<HTMLInputElement | null>;
  width: RefObject<HTMLInputElement | null>;
}

/** One pair of field handles per row, made anew when the row count changes. */
export function useRowRefs(count: number): RowRefs[] {
  return useMemo(
    () => Array.from({ length: count }, () => ({ length: createRef<HTMLInputElement>(), width: createRef<HTMLInputElement>() })),
    [count],
  );
}
