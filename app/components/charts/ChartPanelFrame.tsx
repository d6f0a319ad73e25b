"use client";

import clsx from "clsx";
import type { ReactNode, RefObject } from "react";
import type { MeasureKey } from "@/lib/statistics";
import ChartLegend from "./ChartLegend";
import { panelTitles } from "./chartFrame";
import styles from "./chart.module.css";

interface ChartPanelFrameProps {
  containerRef: RefObject<HTMLDivElement | null>;
  inDetail: boolean;
  children: ReactNode;
  /** Shown in the dialog under the legend. */
  detailControls?: ReactNode;
}

/** The measured box a chart draws into, with the legend under it in the dialog. */
export function ChartPanelFrame({ containerRef, inDetail, children, detailControls }: ChartPanelFrameProps) {
  return (
    <>
      <div ref={containerRef} className={styles.container}>
        {children}
      </div>
      {inDetail && <ChartLegend />}
      {inDetail && detailControls}
    </>
  );
}

interface MeasurePanelProps {
  measure: MeasureKey;
  /** Left out of a row that has room for fewer panels than there are measures. */
  hidden: boolean;
  /** The drawing, or nothing while the panel has no size. */
  children: ReactNode;
}

/** One measure's panel: its drawing with the measure's title under it. */
export function MeasurePanel({ measure, hidden, children }: MeasurePanelProps) {
  return (
    <div className={clsx(styles.chart, hidden && styles.hidden)}>
      {children}
      <div className={styles.title}>{panelTitles[measure]}</div>
    </div>
  );
}
