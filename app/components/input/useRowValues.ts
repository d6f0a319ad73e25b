import { useState } from "react";
import type { SampleRow } from "@/lib/state";

export interface RowValues {
  length: string;
  setLength: (value: string) => void;
  width: string;
  setWidth: (value: string) => void;
}

/** The line's own texts: typed freely, and reset from the stored row whenever that row changes. */
export function useRowValues(data: readonly SampleRow[], index: number): RowValues {
  const storedLength = data[index]?.[0] ?? "";
  const storedWidth = data[index]?.[1] ?? "";
  const [length, setLength] = useState(storedLength);
  const [width, setWidth] = useState(storedWidth);
  const [seenLength, setSeenLength] = useState(storedLength);
  const [seenWidth, setSeenWidth] = useState(storedWidth);

  // Adjusting during render (not in an effect) so a changed row never shows its old texts for a frame.
  if (storedLength !== seenLength) {
    setSeenLength(storedLength);
    setLength(storedLength);
  }
  if (storedWidth !== seenWidth) {
    setSeenWidth(storedWidth);
    setWidth(storedWidth);
  }

  return { length, setLength, width, setWidth };
}
