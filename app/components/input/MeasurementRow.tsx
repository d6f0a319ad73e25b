"use client";

import { Warning } from "@phosphor-icons/react";
import clsx from "clsx";
import { useAtomValue } from "jotai";
import { memo, useCallback, useMemo, useState } from "react";
import type { CSSProperties } from "react";
import Tooltip from "@/components/kit/Tooltip";
import { samplesAtom, useCurrentSampleData } from "@/lib/state";
import type { SampleRow } from "@/lib/state";
import { validateRow } from "@/lib/validation";
import { liveQ } from "./liveQ";
import table from "@/components/kit/Table.module.css";
import styles from "./MeasurementTable.module.css";
import { useCellPaste } from "./useCellPaste";
import type { RowRefs } from "./useRowRefs";
import { useRowKeyDown } from "./useRowKeyDown";
import { useRowValues } from "./useRowValues";

export interface MeasurementRowProps {
  index: number;
  refs: RowRefs[];
  autoFocus?: boolean;
  /** Plays the animation of a created line; off for lines a large table draws while scrolling. */
  highlight?: boolean;
  /** Offset of the line inside a large table that draws only the lines in view, in pixels. */
  top?: number;
}

// Memoised: while a large table scrolls, only the lines that come into view need drawing.
export const MeasurementRow = memo(function MeasurementRow({
  index,
  refs,
  autoFocus = false,
  highlight = true,
  top,
}: MeasurementRowProps) {
  const samples = useAtomValue(samplesAtom);
  const { data, setData } = useCurrentSampleData(samples);
  const { length, setLength, width, setWidth } = useRowValues(data, index);
  const [focused, setFocused] = useState(false);
  const showRow = useCallback(
    ([pastedLength, pastedWidth]: SampleRow) => {
      setLength(pastedLength);
      setWidth(pastedWidth);
    },
    [setLength, setWidth],
  );
  const { handlePaste, isPasting } = useCellPaste(refs, index, showRow);
  const onKeyDown = useRowKeyDown({ index, refs, data, setData, length, width });
  const pair = refs[index];

  const message = useMemo(() => {
    if (focused) return undefined;
    if (data.length <= 1 && length === "" && width === "") return undefined;
    return validateRow(length, width, data);
  }, [focused, data, length, width]);

  const q = useMemo(() => liveQ(length, width), [length, width]);

  const store = () => {
    setFocused(false);
    if (isPasting.current) return;
    setData((rows) => {
      // Storing the texts already stored changes nothing, so the rows and everything computed
      // from them stay as they are.
      const stored = rows[index];
      if (!stored || (stored[0] === length && stored[1] === width)) return rows;
      return rows.map((row, i): SampleRow => (i === index ? [length, width] : row));
    });
  };

  return (
    <div
      className={clsx(table.row, highlight && styles.highlight)}
      style={top === undefined ? undefined : ({ position: "absolute", top, left: 0, right: 0 } as CSSProperties)}
      data-row={index}
    >
      {/* The table owns the one row menu; it finds the row through this attribute. */}
      <div className={clsx(table.id, message && styles.error)} data-row-index={index}>
        {message ? (
          <Tooltip content={message} position="right">
            <Warning size={16} weight="fill" />
          </Tooltip>
        ) : (
          index + 1
        )}
      </div>
      <input
        type="text"
        className={styles.input}
        data-column="length"
        ref={pair?.length}
        value={length}
        autoFocus={autoFocus}
        onChange={(e) => setLength(e.target.value)}
        onFocus={() => setFocused(true)}
        onBlur={store}
        onKeyDown={onKeyDown("length")}
        onPaste={handlePaste("length")}
      />
      <input
        type="text"
        className={styles.input}
        data-column="width"
        ref={pair?.width}
        value={width}
        onChange={(e) => setWidth(e.target.value)}
        onFocus={() => setFocused(true)}
        onBlur={store}
        onKeyDown={onKeyDown("width")}
        onPaste={handlePaste("width")}
      />
      <div className={table.q}>{q}</div>
    </div>
  );
});
