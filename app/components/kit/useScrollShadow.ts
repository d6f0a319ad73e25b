"use client";

import { useEffect, useRef, useState, type RefObject } from "react";

/**
 * Tells a scrolling element's owner whether content lies above (`showTop`) and below
 * (`showBottom`) the visible part, for fading overlays. Exact comparisons, no tolerance.
 */
export function useScrollShadow<T extends HTMLElement = HTMLDivElement>(): [RefObject<T | null>, boolean, boolean] {
  const ref = useRef<T | null>(null);
  const [showTop, setShowTop] = useState(false);
  const [showBottom, setShowBottom] = useState(false);

  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const update = () => {
      setShowTop(element.scrollTop > 0);
      setShowBottom(element.scrollTop + element.clientHeight < element.scrollHeight);
    };
    update();
    element.addEventListener("scroll", update);
    const resize = new ResizeObserver(update);
    resize.observe(element);
    return () => {
      element.removeEventListener("scroll", update);
      resize.disconnect();
    };
  }, []);

  return [ref, showTop, showBottom];
}
