"use client";

import { useEffect, useState, type RefObject } from "react";

/**
 * Whether the element's top edge lies above the middle of the viewport. Measured when the
 * owner is first shown and on every scroll of the window, not on resizes.
 */
export function useViewportHalf(ref: RefObject<HTMLElement | null>): { isInUpperHalf: boolean } {
  const [isInUpperHalf, setIsInUpperHalf] = useState(false);
  useEffect(() => {
    const measure = () => {
      const element = ref.current;
      if (element) setIsInUpperHalf(element.getBoundingClientRect().top < window.innerHeight / 2);
    };
    measure();
    window.addEventListener("scroll", measure);
    return () => window.removeEventListener("scroll", measure);
  }, [ref]);
  return { isInUpperHalf };
}
