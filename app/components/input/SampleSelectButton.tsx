"use client";

import clsx from "clsx";
import { useAtom, useSetAtom } from "jotai";
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { CSSProperties, FormEvent } from "react";
import { focusWhenShown } from "@/components/kit/focusWhenShown";
import { useContextMenu } from "@/components/kit/useContextMenu";
import { currentSampleIndexAtom, sampleColors, samplesAtom } from "@/lib/state";
import styles from "./InputArea.module.css";

export interface SampleSelectButtonProps {
  index: number;
  label: string;
}

export function SampleSelectButton({ index, label }: SampleSelectButtonProps) {
  const [currentIndex, setCurrentIndex] = useAtom(currentSampleIndexAtom);
  const setSamples = useSetAtom(samplesAtom);
  const [editText, setEditText] = useState("");
  const [editing, setEditing] = useState(false);
  const [textWidth, setTextWidth] = useState(0);
  const hideRef = useRef<HTMLSpanElement>(null);

  useLayoutEffect(() => {
    if (hideRef.current) setTextWidth(hideRef.current.offsetWidth);
  }, [editText]);

  const startRename = useCallback(() => {
    setEditText(label);
    setEditing(true);
  }, [label]);

  const remove = useCallback(() => {
    if (index === 0) return;
    setSamples((prev) => prev.filter((_, i) => i !== index));
    setCurrentIndex((selected) => (selected > index ? selected - 1 : selected === index ? Math.max(0, index - 1) : selected));
  }, [index, setSamples, setCurrentIndex]);

  const confirm = (event?: FormEvent) => {
    event?.preventDefault();
    setEditing(false);
    setSamples((prev) => prev.map((sample, i) => (i === index ? { ...sample, label: editText } : sample)));
  };

  const menuItems = useMemo(
    () => [
      { text: "名前を変更", action: startRename },
      { text: "標本を削除", action: remove, enabled: index !== 0 },
    ],
    [startRename, remove, index],
  );
  const { onContextMenu } = useContextMenu(menuItems);

  return (
    <div
      className={clsx(styles.sample, index === currentIndex && styles.active)}
      style={{ "--sample-color": sampleColors[index] } as CSSProperties}
      onClick={() => setCurrentIndex(index)}
      onDoubleClick={startRename}
      onContextMenu={onContextMenu}
    >
      {editing ? (
        <form onSubmit={confirm}>
          <input
            ref={focusWhenShown}
            type="text"
            className={styles.input}
            value={editText}
            style={{ width: textWidth + 2 }}
            onChange={(e) => setEditText(e.target.value)}
            onBlur={() => confirm()}
          />
        </form>
      ) : (
        label
      )}
      <span ref={hideRef} className={styles.hide} aria-hidden>
        {editText}
      </span>
    </div>
  );
}
