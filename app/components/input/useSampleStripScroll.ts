import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";

// A wheel that reports lines instead of pixels moves the strip by about one chip per line.
const LINE_PX = 40;

/**
 * Scrolls the strip so that `first` to `last` lie fully inside it; when both do not fit, `first`
 * alone. Nothing moves when they are in view already.
 */
function reveal(strip: HTMLElement, first: Element, last: Element): void {
  const box = strip.getBoundingClientRect();
  const origin = box.left + strip.clientLeft;
  const start = first.getBoundingClientRect().left - origin;
  const end = last.getBoundingClientRect().right - origin;
  if (end - start > strip.clientWidth && first !== last) {
    reveal(strip, first, first);
    return;
  }
  if (start < 0) strip.scrollLeft += Math.floor(start);
  else if (end > strip.clientWidth) strip.scrollLeft += Math.ceil(end - strip.clientWidth);
}

/**
 * The sample strip hides its scroll bar, so it scrolls sideways with any wheel, the plain vertical
 * one included, and keeps the selected chip in view: a chip selected after it was added, clicked
 * while cut at the edge, or moved by a deletion would otherwise stay out of sight. After a sample
 * is added the add button is brought into view with it, so the next one can be added at once.
 * Chips are the strip's first children, in sample order.
 */
export function useSampleStripScroll(
  stripRef: RefObject<HTMLDivElement | null>,
  addButtonRef: RefObject<HTMLButtonElement | null>,
  currentIndex: number,
  sampleCount: number,
): void {
  const countBefore = useRef(sampleCount);

  useLayoutEffect(() => {
    const strip = stripRef.current;
    const added = sampleCount > countBefore.current;
    countBefore.current = sampleCount;
    const chip = strip?.children[currentIndex];
    if (!strip || !chip) return;
    const button = added ? addButtonRef.current : null;
    reveal(strip, chip, button && strip.contains(button) ? button : chip);
  }, [stripRef, addButtonRef, currentIndex, sampleCount]);

  useEffect(() => {
    const strip = stripRef.current;
    if (!strip) return;
    const onWheel = (event: WheelEvent) => {
      // Ctrl with the wheel is the page zoom.
      if (event.ctrlKey) return;
      const delta = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
      if (delta === 0) return;
      const unit = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? LINE_PX : event.deltaMode === WheelEvent.DOM_DELTA_PAGE ? strip.clientWidth : 1;
      const before = strip.scrollLeft;
      strip.scrollLeft = before + delta * unit;
      // At either end the wheel goes on to the page, as it would over any other element.
      if (strip.scrollLeft !== before) event.preventDefault();
    };
    // A click on the selected chip changes no state, so a chip cut at the edge is revealed here.
    const onClick = (event: MouseEvent) => {
      const chip = [...strip.children].find((child) => child.contains(event.target as Node));
      if (chip && !chip.contains(addButtonRef.current)) reveal(strip, chip, chip);
    };
    strip.addEventListener("wheel", onWheel, { passive: false });
    strip.addEventListener("click", onClick);
    return () => {
      strip.removeEventListener("wheel", onWheel);
      strip.removeEventListener("click", onClick);
    };
  }, [stripRef, addButtonRef]);
}
