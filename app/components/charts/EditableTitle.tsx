"use client";

import { PencilSimple } from "@phosphor-icons/react";
import { useAtom } from "jotai";
import { useLayoutEffect, useRef, useState, type FormEvent } from "react";
import { focusWhenShown } from "@/components/kit/focusWhenShown";
import Tooltip from "@/components/kit/Tooltip";
import { chartTitlesAtom, type ChartKey } from "@/lib/state";
import styles from "./Modal.module.css";

/** The chart title with an inline editor that stores the text unchanged, empty included. */
export default function EditableTitle({ titleKey }: { titleKey?: ChartKey }) {
  const [titles, setTitles] = useAtom(chartTitlesAtom);
  const [isEditing, setIsEditing] = useState(false);
  const [pendingTitle, setPendingTitle] = useState(titleKey ? titles[titleKey] : "");
  const [inputWidth, setInputWidth] = useState(0);
  const measureRef = useRef<HTMLSpanElement>(null);

  useLayoutEffect(() => {
    const span = measureRef.current;
    if (span) setInputWidth(Math.ceil(span.getBoundingClientRect().width));
  }, [pendingTitle]);

  if (!titleKey) return null;

  const startEditing = () => setIsEditing(true);

  const commit = (event?: FormEvent) => {
    event?.preventDefault();
    setIsEditing(false);
    setTitles((current) => ({ ...current, [titleKey]: pendingTitle }));
  };

  return (
    <h2 className={styles.title}>
      {!isEditing && titles[titleKey]}
      {isEditing && (
        <form onSubmit={commit}>
          <input
            ref={focusWhenShown}
            className={styles.input}
            value={pendingTitle}
            style={{ width: inputWidth + 10 }}
            onChange={(event) => setPendingTitle(event.target.value)}
            onBlur={() => commit()}
          />
        </form>
      )}
      {!isEditing && (
        <Tooltip content="タイトルを編集" position="top">
          <button type="button" className={styles.iconButton} onClick={startEditing}>
            <PencilSimple size={20} weight="bold" />
          </button>
        </Tooltip>
      )}
      <span ref={measureRef} className={styles.hide}>
        {pendingTitle}
      </span>
    </h2>
  );
}
