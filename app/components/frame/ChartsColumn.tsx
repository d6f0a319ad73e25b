"use client";

import { ArrowsOutSimple, ChartLine, ChartScatter, Rows, type Icon } from "@phosphor-icons/react";
import { useAtomValue } from "jotai";
import { memo, useCallback, useState, useSyncExternalStore, type ReactNode } from "react";
import { createPortal } from "react-dom";
import BoxPlotChart from "@/components/charts/BoxPlotChart";
import HistogramChart from "@/components/charts/HistogramChart";
import Modal from "@/components/charts/Modal";
import ScatterChart from "@/components/charts/ScatterChart";
import { chartTitlesAtom, type ChartKey, type PageMode } from "@/lib/state";
import type { StatisticsData } from "@/lib/statistics";
import Card from "@/components/kit/Card";
import Tooltip from "@/components/kit/Tooltip";
import styles from "./ChartsColumn.module.css";

export interface ChartsColumnProps {
  statistics: StatisticsData[];
  mode: PageMode;
}

interface DialogState {
  isOpen: boolean;
  titleKey?: ChartKey;
  content?: ReactNode;
}

/** What makes one chart card: its dialog key, its icon and its chart, compact or enlarged. */
interface ChartCard {
  key: ChartKey;
  icon: Icon;
  chart: (inDetail: boolean) => ReactNode;
}

const neverChanges = () => () => {};
const documentBody = () => document.body;
const noDocument = () => null;

/** The three chart cards beside the result card, and the dialog that shows one enlarged. */
function ChartsColumn({ statistics, mode }: ChartsColumnProps) {
  const titles = useAtomValue(chartTitlesAtom);
  const [dialog, setDialog] = useState<DialogState>({ isOpen: false });
  // The dialog lives at the top of the document, where no narrow-window rule hides it.
  // The static render has no document; the client takes the body once it has hydrated.
  const portalTarget = useSyncExternalStore(neverChanges, documentBody, noDocument);

  const onClose = useCallback(() => setDialog((current) => ({ ...current, isOpen: false })), []);

  const cards: ChartCard[] = [
    {
      key: "scatter",
      icon: ChartScatter,
      chart: (inDetail) => <ScatterChart statisticsDatas={statistics} mode={mode} inDetail={inDetail} />,
    },
    {
      key: "boxplot",
      icon: Rows,
      chart: (inDetail) => <BoxPlotChart statisticsDatas={statistics} mode={mode} inDetail={inDetail} />,
    },
    {
      key: "histogram",
      icon: ChartLine,
      chart: (inDetail) => <HistogramChart mode={mode} inDetail={inDetail} />,
    },
  ];

  return (
    <div className={styles.charts} data-testid="charts-column">
      {cards.map(({ key, icon: CardIcon, chart }) => {
        const open = () => setDialog({ isOpen: true, titleKey: key, content: chart(true) });
        return (
          <Card
            key={key}
            type="output"
            className={styles.chart}
            headerClassName={styles.header}
            contentClassName={styles.chartContent}
            title={
              <span className={styles.chartTitle}>
                <CardIcon size={18} weight="bold" className={styles.icon} />
                <span className={styles.chartTitleText}>{titles[key]}</span>
              </span>
            }
            action={
              <Tooltip content="拡大表示" position="left" className={styles.enlarge}>
                <button type="button" aria-label="拡大表示" data-chart={key} onClick={open}>
                  <ArrowsOutSimple size={18} weight="bold" />
                </button>
              </Tooltip>
            }
            after={<a className={styles.chartLink} data-chart-link={key} onClick={open} />}
          >
            {chart(false)}
          </Card>
        );
      })}
      {portalTarget &&
        createPortal(
          <Modal isOpen={dialog.isOpen} onClose={onClose} titleKey={dialog.titleKey} exportable>
            {dialog.content}
          </Modal>,
          portalTarget,
        )}
    </div>
  );
}

// The charts and this column are memoised: a change of the result view, of the selected sample
// or of the dialog leaves their props as they were, and a large sample's drawings are costly.
export default memo(ChartsColumn);
