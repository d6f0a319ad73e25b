"use client";

import { useCallback, useEffect, useRef, useState } from "react";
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
 * The chart container's client size, measured on showing, on a change of `mode` and once
 * after each burst of window resizes. Nothing else measures, so a hidden chart keeps 0 × 0
 * until its half of the page is shown again.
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
    return () => {
      window.removeEventListener("resize", onResize);
      if (pending !== undefined) clearTimeout(pending);
    };
  }, [debounceDelay, measure]);

  useEffect(() => {
    measure();
  }, [mode, measure]);

  return { containerRef, containerSize };
}
