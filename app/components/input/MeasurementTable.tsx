"use client";

import { Plus } from "@phosphor-icons/react";
import clsx from "clsx";
import { useAtomValue } from "jotai";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { CSSProperties, FocusEvent, MouseEvent } from "react";
import { useContextMenu } from "@/components/kit/useContextMenu";
import { useScrollShadow } from "@/components/kit/useScrollShadow";
import { sampleColors, samplesAtom, useCurrentSampleData } from "@/lib/state";
import type { SampleRow } from "@/lib/state";
import { MeasurementRow } from "./MeasurementRow";
import { RevealRowContext } from "./RevealRowContext";
import table from "@/components/kit/Table.module.css";
import { TableHeader } from "@/components/kit/TableHeader";
import styles from "./MeasurementTable.module.css";
import { useDocumentPaste } from "./useDocumentPaste";
import { useRowRefs } from "./useRowRefs";
import { useRowWindow } from "./useRowWindow";

const emptyRow = (): SampleRow => ["", ""];

const rowOf = (target: EventTarget | null): number | null => {
  const line = (target as Element | null)?.closest?.("[data-row]");
  return line ? Number(line.getAttribute("data-row")) : null;
};

export function MeasurementTable() {
  const samples = useAtomValue(samplesAtom);
  const { data, setData, current } = useCurrentSampleData(samples);
  const refs = useRowRefs(data.length);
  const [scrollRef, showTop, showBottom] = useScrollShadow();
  const { windowed, first, last, rowHeight } = useRowWindow(scrollRef, data.length);

  // Rows that arrived by a page-level paste take no focus, so the same paste again is a
  // page-level paste too and adds a sample instead of overwriting from the last row.
  const [pageRows, setPageRows] = useState<SampleRow[] | null>(null);
  useDocumentPaste(setPageRows);
  // Any other change of the rows ends it; a later return to the same rows (another sample
  // selected and back) is no paste.
  if (pageRows !== null && data !== pageRows) setPageRows(null);
  const focusNewLast = data !== pageRows;

  const color = sampleColors[current];
  const addRow = () => setData([...data, emptyRow()]);

  // Positions from `newFrom` on did not exist in the last drawn table: their lines are created now.
  // The count is a memory from one drawing to the next, not state: storing it must not draw
  // again, or the new lines would lose their highlight in the drawing that creates them.
  const drawnCount = useRef(data.length);
  // eslint-disable-next-line react-hooks/refs -- read before this drawing's effect stores the new count, as above
  const newFrom = drawnCount.current;
  useEffect(() => {
    drawnCount.current = data.length;
  });

  // A large table keeps drawing the focused row and a row about to take the focus, wherever the view is.
  const [focusedRow, setFocusedRow] = useState<number | null>(null);
  const [revealedRow, setRevealedRow] = useState<number | null>(null);
  const reveal = useCallback((index: number) => setRevealedRow(index), []);
  const onFocus = (event: FocusEvent) => {
    setFocusedRow(rowOf(event.target));
    setRevealedRow(null);
  };
  const onBlur = () => setFocusedRow(null);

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

  const lastIndex = data.length - 1;

  // Both modes keep the lines in one holder, so crossing the size limit keeps every line mounted.
  let shown: { index: number; top?: number }[];
  let holderStyle: CSSProperties | undefined;
  if (!windowed) {
    shown = data.map((_, index) => ({ index }));
  } else {
    const drawn = new Set<number>();
    for (let index = first; index <= last; index++) drawn.add(index);
    for (const pinned of [focusedRow, revealedRow, newFrom <= lastIndex ? lastIndex : null]) {
      if (pinned !== null && pinned >= 0 && pinned <= lastIndex) drawn.add(pinned);
    }
    shown = [...drawn].sort((a, b) => a - b).map((index) => ({ index, top: index * rowHeight }));
    holderStyle = { position: "relative", height: data.length * rowHeight };
  }
  // eslint-disable-next-line react-hooks/refs -- `newFrom` is the number read from the drawn count above
  const lines = shown.map(({ index, top }) => (
    <MeasurementRow
      key={`table-row-${index}`}
      index={index}
      refs={refs}
      autoFocus={focusNewLast && index === lastIndex && (!windowed || index >= newFrom)}
      highlight={!windowed || index >= newFrom}
      top={top}
    />
  ));

  return (
    <div className={table.table}>
      <TableHeader />
      <div className={table.tbody}>
        <div
          ref={scrollRef}
          className={table.tbodycontent}
          style={{ "--focus-color": color } as CSSProperties}
          onContextMenu={onRowContextMenu}
          onFocus={onFocus}
          onBlur={onBlur}
        >
          {data.length === 0 ? (
            <div className={clsx(table.row, styles.empty)} onClick={addRow}>
              <div className={table.id}>1</div>
              <div className={styles.text} style={{ color }}>
                数値を入力またはペースト
              </div>
            </div>
          ) : (
            <RevealRowContext.Provider value={reveal}>
              <div style={holderStyle}>{lines}</div>
              <div className={clsx(table.row, styles.add)} onClick={addRow}>
                <div className={table.id} />
                <div className={styles.text}>
                  <Plus size={16} weight="bold" /> 行を追加
                </div>
              </div>
            </RevealRowContext.Provider>
          )}
        </div>
        <div className={clsx(table.overlay, table.top, showTop && table.show)} />
        <div className={clsx(table.overlay, table.bottom, showBottom && table.show)} />
      </div>
    </div>
  );
}
