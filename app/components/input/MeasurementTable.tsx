"use client";

import { Plus } from "@phosphor-icons/react";
import clsx from "clsx";
import { useAtomValue } from "jotai";
import { useMemo, useRef } from "react";
import type { CSSProperties, MouseEvent } from "react";
import { useContextMenu } from "@/components/frame/useContextMenu";
import { useScrollShadow } from "@/components/frame/useScrollShadow";
import { sampleColors, samplesAtom, useCurrentSampleData } from "@/lib/state";
import type { SampleRow } from "@/lib/state";
import { MeasurementRow } from "./MeasurementRow";
import styles from "./Table.module.css";
import { useDocumentPaste } from "./useDocumentPaste";
import { useRowRefs } from "./useRowRefs";

const emptyRow = (): SampleRow => ["", ""];

export function MeasurementTable() {
  const samples = useAtomValue(samplesAtom);
  const { data, setData, current } = useCurrentSampleData(samples);
  const refs = useRowRefs(data.length);
  const [scrollRef, showTop, showBottom] = useScrollShadow();
  useDocumentPaste();

  const color = sampleColors[current];
  const addRow = () => setData([...data, emptyRow()]);

  // One native menu for all rows instead of one per row: a paste of thousands of rows would
  // otherwise build as many menus on the host. The right-clicked row is noted just before popup.
  const menuRow = useRef<number | null>(null);
  const menuItems = useMemo(
    () => [
      {
        text: "行を削除",
        action: () => {
          const index = menuRow.current;
          if (index !== null) setData((rows) => rows.filter((_, i) => i !== index));
        },
      },
    ],
    [setData],
  );
  const { onContextMenu } = useContextMenu(menuItems);
  const onRowContextMenu = (event: MouseEvent) => {
    const cell = (event.target as Element).closest("[data-row-index]");
    if (!cell) return;
    menuRow.current = Number(cell.getAttribute("data-row-index"));
    onContextMenu(event);
  };

  return (
    <div className={styles.table}>
      <div className={clsx(styles.row, styles.thead)}>
        <div />
        <div>長さ</div>
        <div>幅</div>
        <div>Q値</div>
      </div>
      <div className={styles.tbody}>
        <div
          ref={scrollRef}
          className={styles.tbodycontent}
          style={{ "--focus-color": color } as CSSProperties}
          onContextMenu={onRowContextMenu}
        >
          {data.length === 0 ? (
            <div className={clsx(styles.row, styles.empty)} onClick={addRow}>
              <div className={styles.id}>1</div>
              <div className={styles.text} style={{ color }}>
                数値を入力またはペースト
              </div>
            </div>
          ) : (
            <>
              {data.map((_, index) => (
                <MeasurementRow
                  key={`table-row-${index}`}
                  index={index}
                  refs={refs}
                  autoFocus={index === data.length - 1}
                />
              ))}
              <div className={clsx(styles.row, styles.add)} onClick={addRow}>
                <div className={styles.id} />
                <div className={styles.text}>
                  <Plus size={16} weight="bold" /> 行を追加
                </div>
              </div>
            </>
          )}
        </div>
        <div className={clsx(styles.overlay, styles.top, showTop && styles.show)} />
        <div className={clsx(styles.overlay, styles.bottom, showBottom && styles.show)} />
      </div>
    </div>
  );
}
