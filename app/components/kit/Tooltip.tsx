"use client";

import clsx from "clsx";
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import styles from "./Tooltip.module.css";
import { placeTooltip, type TooltipPosition } from "./tooltipPlacement";

export interface TooltipProps {
  content: ReactNode;
  children: ReactNode;
  position?: TooltipPosition;
  /** Milliseconds between the pointer entering and the label showing. */
  delay?: number;
  className?: string;
  onClick?: () => void;
  /** Label shown for `resetDelay` ms after a click, when `onClick` is given too. */
  onClickContent?: ReactNode;
  /** Gap to the trigger and least distance to the viewport's edges, in CSS pixels. */
  padding?: number;
  resetDelay?: number;
}

// The click text waits this long so that the hidden label and the new one never overlap.
const clickTextPause = 100;

export default function Tooltip({
  content,
  children,
  position = "top",
  delay = 0,
  className,
  onClick,
  onClickContent,
  padding = 8,
  resetDelay = 2000,
}: TooltipProps) {
  const [mounted, setMounted] = useState(false);
  const [shown, setShown] = useState(false);
  const [text, setText] = useState<ReactNode>(content);
  const [place, setPlace] = useState({ top: 0, left: 0 });

  // The label's timers show the content of the latest render, not of the render that started them.
  const contentRef = useRef(content);
  useLayoutEffect(() => {
    contentRef.current = content;
  });
  const triggerRef = useRef<HTMLDivElement>(null);
  const labelRef = useRef<HTMLDivElement>(null);
  const mountedRef = useRef(false);
  const clickTextShowing = useRef(false);
  const showTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const resetTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const otherTimers = useRef(new Set<ReturnType<typeof setTimeout>>());

  const mount = useCallback((value: boolean) => {
    mountedRef.current = value;
    setMounted(value);
  }, []);

  const later = useCallback((run: () => void, ms: number) => {
    const timer = setTimeout(() => {
      otherTimers.current.delete(timer);
      run();
    }, ms);
    otherTimers.current.add(timer);
  }, []);

  /** Places the label beside the trigger; false when either is not in the document. */
  const placeLabel = useCallback((): boolean => {
    const trigger = triggerRef.current;
    const label = labelRef.current;
    if (!mountedRef.current || !trigger?.isConnected || !label?.isConnected) return false;
    const t = trigger.getBoundingClientRect();
    const l = label.getBoundingClientRect();
    setPlace(placeTooltip(position, t, l, { width: window.innerWidth, height: window.innerHeight }, padding));
    return true;
  }, [padding, position]);

  // A show waits for the render that puts the label, with its text, in the document, however
  // late that render comes; it is placed and shown in that commit, before anything is painted.
  const waitingForShow = useRef<Array<(() => void) | undefined>>([]);
  const [showRequests, setShowRequests] = useState(0);

  /** `onShown` runs once the label has been placed and shown (or could not be, having gone). */
  const placeAndShow = useCallback((onShown?: () => void) => {
    waitingForShow.current.push(onShown);
    setShowRequests((count) => count + 1);
  }, []);

  useLayoutEffect(() => {
    const waiting = waitingForShow.current;
    if (waiting.length === 0) return;
    waitingForShow.current = [];
    // eslint-disable-next-line react-hooks/set-state-in-effect -- shown once measured in the document, before it is painted
    if (placeLabel()) setShown(true);
    waiting.forEach((onShown) => onShown?.());
  }, [showRequests, placeLabel]);

  // A label or trigger that changes size later (web fonts arriving, a new text) is placed again,
  // so that it stays beside its trigger and inside the window.
  useEffect(() => {
    const trigger = triggerRef.current;
    const label = labelRef.current;
    if (!mounted || !trigger || !label || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => placeLabel());
    observer.observe(trigger);
    observer.observe(label);
    return () => observer.disconnect();
  }, [mounted, placeLabel]);

  const show = useCallback(() => {
    mount(true);
    placeAndShow();
  }, [mount, placeAndShow]);

  const changeText = useCallback(
    (next: ReactNode, onShown?: () => void) => {
      setShown(false);
      setText(next);
      placeAndShow(onShown);
    },
    [placeAndShow],
  );

  const onPointerEnter = () => {
    clearTimeout(showTimer.current);
    setShown(false);
    if (delay === 0) show();
    else showTimer.current = setTimeout(show, delay);
  };

  const onPointerLeave = () => {
    clearTimeout(showTimer.current);
    mount(false);
  };

  const onTriggerClick = () => {
    mount(false);
    setShown(false);
    if (!onClick) return;
    onClick();
    if (onClickContent === undefined) return;
    later(() => {
      clickTextShowing.current = true;
      mount(true);
      clearTimeout(resetTimer.current);
      // Its time counts from when it shows: on a busy machine the render that shows it can come late.
      changeText(onClickContent, () => {
        clearTimeout(resetTimer.current);
        resetTimer.current = setTimeout(() => {
          mount(false);
          later(() => {
            clickTextShowing.current = false;
            setText(contentRef.current);
          }, clickTextPause);
        }, resetDelay);
      });
    }, clickTextPause);
  };

  // The label follows `content` unless the click text is showing.
  const firstContent = useRef(true);
  useEffect(() => {
    if (firstContent.current) {
      firstContent.current = false;
      return;
    }
    if (!clickTextShowing.current) changeText(content);
  }, [content, changeText]);

  useEffect(() => {
    const timers = otherTimers.current;
    return () => {
      clearTimeout(showTimer.current);
      clearTimeout(resetTimer.current);
      timers.forEach(clearTimeout);
    };
  }, []);

  return (
    <>
      <div
        ref={triggerRef}
        className={clsx(styles.trigger, className)}
        onPointerEnter={onPointerEnter}
        onPointerLeave={onPointerLeave}
        onClick={onTriggerClick}
      >
        {children}
      </div>
      {mounted &&
        createPortal(
          <div
            ref={labelRef}
            role="tooltip"
            className={styles.tooltip}
            style={{ top: place.top, left: place.left, opacity: shown ? 1 : 0 }}
          >
            <div className={styles.content}>{text}</div>
            <div className={clsx(styles.arrow, styles[position])} />
          </div>,
          document.body,
        )}
    </>
  );
}
