"use client";

import { CaretLeft, CaretRight } from "@phosphor-icons/react";
import clsx from "clsx";
import { useAtomValue } from "jotai";
import { useCallback, useMemo, useState } from "react";
import { useOutputText } from "@/components/statistics/useOutputText";
import { useStatistics } from "@/components/statistics/useStatistics";
import { currentSampleIndexAtom, decimalPlacesAtom, samplesAtom } from "@/lib/state";
import type { PageMode, SampleRow } from "@/lib/state";
import { computeSampleStatistics, makeStatisticsTsv } from "@/lib/statistics";
import ChartsColumn from "./ChartsColumn";
import { ResultCard } from "./ResultCard";
import { useSettingVisibility } from "./useSettingVisibility";
import type { ResultView } from "./ViewSwitcher";
import styles from "./OutputArea.module.css";

const noRows: SampleRow[] = [];

/** Nothing to show yet: no rows, or the one blank row a fresh table starts with. */
function isEmptySelection(rows: readonly SampleRow[]): boolean {
  return rows.length === 0 || (rows.length === 1 && rows[0][0] === "" && rows[0][1] === "");
}

function writeClipboard(text: string) {
  // A failed write is not reported; the tooltip confirms the click either way.
  try {
    navigator.clipboard.writeText(text).catch(() => undefined);
  } catch {
    // No clipboard in this context.
  }
}

/** The right-hand side of the page: the result card, the charts and the narrow-window navigation. */
export function OutputArea() {
  const samples = useAtomValue(samplesAtom);
  const current = useAtomValue(currentSampleIndexAtom);
  const decimals = useAtomValue(decimalPlacesAtom);
  const [view, setView] = useState<ResultView>("text");
  const [mode, setMode] = useState<PageMode>("result");

  const rows = samples[current]?.data ?? noRows;
  const isEmpty = useMemo(() => isEmptySelection(rows), [rows]);

  const statistics = useStatistics();
  const selected = useMemo(
    () => statistics[current] ?? computeSampleStatistics(noRows, decimals),
    [statistics, current, decimals],
  );
  const outputText = useOutputText(selected);
  const { isShowSetting } = useSettingVisibility({ view, setView });

  const toTsv = useMemo(() => makeStatisticsTsv(), []);
  const onCopy = useCallback(() => {
    if (view === "table") writeClipboard(toTsv(selected));
    else if (view === "text") writeClipboard(outputText);
  }, [view, toTsv, selected, outputText]);

  return (
    <div
      className={clsx(styles.wrapper, isEmpty && styles.disabled, mode === "charts" && styles.chartsmode)}
      data-testid="output-area"
    >
      <div className={styles.container}>
        <ResultCard
          view={view}
          setView={setView}
          isShowSetting={isShowSetting}
          data={selected}
          outputText={outputText}
          onCopy={onCopy}
        />
        <ChartsColumn statistics={statistics} mode={mode} />
      </div>
      <nav className={styles.navigation}>
        <button
          type="button"
          aria-label="計算結果"
          className={styles.button}
          disabled={mode === "result"}
          onClick={() => setMode("result")}
        >
          <CaretLeft size={22} weight="bold" />
        </button>
        <span
          className={clsx(styles.indicator, mode === "result" && styles.active)}
          onClick={() => setMode("result")}
        />
        <span
          className={clsx(styles.indicator, mode === "charts" && styles.active)}
          onClick={() => setMode("charts")}
        />
        <button
          type="button"
          aria-label="グラフ"
          className={styles.button}
          disabled={mode === "charts"}
          onClick={() => setMode("charts")}
        >
          <CaretRight size={22} weight="bold" />
        </button>
      </nav>
    </div>
  );
}

export default OutputArea;
