"use client";

import { ArrowCounterClockwise, Plus } from "@phosphor-icons/react";
import { useAtom } from "jotai";
import { useRef } from "react";
import Card from "@/components/kit/Card";
import Tooltip from "@/components/kit/Tooltip";
import { currentSampleIndexAtom, sampleColors, sampleLabel, samplesAtom, useCurrentSampleData } from "@/lib/state";
import styles from "./InputArea.module.css";
import { MeasurementTable } from "./MeasurementTable";
import { SampleSelectButton } from "./SampleSelectButton";
import { useSampleStripScroll } from "./useSampleStripScroll";

export function InputArea() {
  const [samples, setSamples] = useAtom(samplesAtom);
  const [currentIndex, setCurrentIndex] = useAtom(currentSampleIndexAtom);
  const { data, setData } = useCurrentSampleData(samples);
  const stripRef = useRef<HTMLDivElement>(null);
  const addButtonRef = useRef<HTMLButtonElement>(null);
  useSampleStripScroll(stripRef, addButtonRef, currentIndex, samples.length);

  const canAdd = (samples[0]?.data.length ?? 0) > 0 && samples.length < sampleColors.length;

  const addSample = () => {
    setSamples((prev) => [...prev, { label: sampleLabel(prev.length + 1), data: [] }]);
    setCurrentIndex(samples.length);
  };

  const reset =
    data.length > 0 ? (
      <Tooltip content="データをリセット" position="bottom">
        <button type="button" onClick={() => setData([])}>
          <ArrowCounterClockwise size={18} weight="bold" />
        </button>
      </Tooltip>
    ) : undefined;

  return (
    <div className={styles.container}>
      <Card type="input" title="計測データ" action={reset}>
        <MeasurementTable />
      </Card>
      <div ref={stripRef} className={styles.samples}>
        {samples.map((sample, index) => (
          <SampleSelectButton key={index} index={index} label={sample.label} />
        ))}
        {canAdd && (
          <Tooltip content="標本を追加" position="top">
            <button ref={addButtonRef} type="button" className={styles.button} onClick={addSample}>
              <Plus size={14} weight="bold" />
            </button>
          </Tooltip>
        )}
      </div>
    </div>
  );
}

export default InputArea;
