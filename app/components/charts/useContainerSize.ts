"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
import type { PageMode } from "@/lib/state";

export interface ContainerSize {
  height: number;
  width: number;
}

export interface ContainerSizeOptions {
  mode?: PageMode;
  defaultSize?: ContainerSize;
  debounceDelay?: number;
}

const zeroSize: ContainerSize = { height: 0, width: 0 };

/**
 * The chart container's client size, measured on showing, on a change of `mode` and whenever
 * the container's own size changes (a title that wraps, a font arriving late, a window
 * resize). While the window is being resized, the changes are folded into one measurement
 * `debounceDelay` ms after the last resize event, so a drag draws the charts once.
 */
export function useContainerSize({ mode, defaultSize = zeroSize, debounceDelay = 10 }: ContainerSizeOptions = {}) {
  const containerRef = useRef<HTMLDivElement>(null);
  const [containerSize, setContainerSize] = useState<ContainerSize>(defaultSize);

  const measure = useCallback(() => {
    const element = containerRef.current;
    if (!element) return;
    const height = element.clientHeight;
    const width = element.clientWidth;
    setContainerSize((previous) =>
      previous.height === height && previous.width === width ? previous : { height, width },
    );
  }, []);

  useEffect(() => {
    let pending: ReturnType<typeof setTimeout> | undefined;
    const onResize = () => {
      if (pending !== undefined) clearTimeout(pending);
      pending = setTimeout(() => {
        pending = undefined;
        measure();
      }, debounceDelay);
    };
    window.addEventListener("resize", onResize);
    // The window's resize event comes before the size changes it causes are observed, so a
    // change seen while a resize burst is pending is left to the burst's one measurement.
    // Observations arrive after layout and before paint; drawing at once there means that no
    // frame (and no picture of the dialog taken after it) shows the drawing at its old size.
    const element = containerRef.current;
    const observer =
      element && typeof ResizeObserver !== "undefined"
        ? new ResizeObserver(() => {
            if (pending === undefined) flushSync(measure);
          })
        : undefined;
    if (element) observer?.observe(element);
    return () => {
      window.removeEventListener("resize", onResize);
      observer?.disconnect();
      if (pending !== undefined) clearTimeout(pending);
    };
  }, [debounceDelay, measure]);

  useEffect(() => {
    measure();
  }, [mode, measure]);

  return { containerRef, containerSize };
}
