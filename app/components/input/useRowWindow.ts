import { useLayoutEffect, useState } from "react";
import type { RefObject } from "react";

/** Samples up to this many rows draw every line; larger ones draw the lines in view. */
export const WINDOWED_FROM = 200;
const OVERSCAN = 10;
const DEFAULT_ROW_HEIGHT = 37;

export interface RowWindow {
  windowed: boolean;
  first: number;
  last: number;
  rowHeight: number;
}

/**
 * The range of rows to draw for the scroller's current view. Thousands of lines cost seconds
 * to create and lay out, while only a few dozen are ever on screen.
 */
export function useRowWindow(scroller: RefObject<HTMLElement | null>, count: number): RowWindow {
  const windowed = count > WINDOWED_FROM;
  const [view, setView] = useState({ top: 0, height: 0 });
  const [rowHeight, setRowHeight] = useState(DEFAULT_ROW_HEIGHT);

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element || !windowed) return;
    const update = () => setView({ top: element.scrollTop, height: element.clientHeight });
    update();
    element.addEventListener("scroll", update);
    const resize = new ResizeObserver(update);
    resize.observe(element);
    return () => {
      element.removeEventListener("scroll", update);
      resize.disconnect();
    };
  }, [scroller, windowed]);

  // Lines have one fixed height; read it from a drawn line so positions match the real layout.
  // After every drawing, as any drawing may be the first with a line in it; the height is set
  // only when it differs, so this settles after one more drawing.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- see above
  useLayoutEffect(() => {
    if (!windowed) return;
    const line = scroller.current?.querySelector<HTMLElement>("[data-row]");
    const height = line?.offsetHeight ?? 0;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- a measurement of the drawn layout, as above
    if (height > 0 && height !== rowHeight) setRowHeight(height);
  });

  if (!windowed) return { windowed, first: 0, last: count - 1, rowHeight };
  const first = Math.max(0, Math.floor(view.top / rowHeight) - OVERSCAN);
  const last = Math.min(count - 1, Math.ceil((view.top + view.height) / rowHeight) + OVERSCAN);
  return { windowed, first, last, rowHeight };
}
