"use client";

import { useAtomValue } from "jotai";
import type { CSSProperties } from "react";
import { sampleColors, samplesAtom } from "@/lib/state";
import styles from "./ChartLegend.module.css";

/** One entry per sample, empty ones included, so the colours read the same as in the strip. */
export default function ChartLegend() {
  const samples = useAtomValue(samplesAtom);
  return (
    <div className={styles.container}>
      {samples.map((sample, index) => (
        <div
          key={index}
          className={styles.legend}
          style={{ "--legend-color": sampleColors[index] } as CSSProperties}
        >
          <span className={styles.color} />
          <span>{sample.label}</span>
        </div>
      ))}
    </div>
  );
}
