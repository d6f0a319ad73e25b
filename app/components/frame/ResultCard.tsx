import { Copy } from "@phosphor-icons/react";
import { ResultTable } from "@/components/statistics/ResultTable";
import { Setting } from "@/components/statistics/Setting";
import { Text } from "@/components/statistics/Text";
import type { StatisticsData } from "@/lib/statistics";
import Card from "@/components/kit/Card";
import Tooltip from "@/components/kit/Tooltip";
import { ViewSwitcher } from "./ViewSwitcher";
import type { ResultView } from "./ViewSwitcher";
import styles from "./OutputArea.module.css";

interface ResultCardProps {
  view: ResultView;
  setView: (view: ResultView) => void;
  isShowSetting: boolean;
  data: StatisticsData;
  outputText: string;
  onCopy: () => void;
}

/** The card "計算結果": the selected sample's text, table or settings, with the copy action. */
export function ResultCard({ view, setView, isShowSetting, data, outputText, onCopy }: ResultCardProps) {
  return (
    <Card
      type="output"
      title="計算結果"
      className={styles.result}
      contentClassName={styles.layout}
      action={
        <Tooltip content="コピー" onClickContent="コピーしました!" position="bottom" onClick={onCopy}>
          <button type="button" aria-label="コピー">
            <Copy size={18} weight="bold" />
          </button>
        </Tooltip>
      }
    >
      <div className={styles.content}>
        {view === "text" && <Text outputText={outputText} />}
        {view === "table" && <ResultTable statisticsData={data} />}
        {view === "setting" && !isShowSetting && <Setting data={data} showHr={false} />}
      </div>
      <div>
        <ViewSwitcher view={view} setView={setView} />
        {isShowSetting && <Setting data={data} />}
      </div>
    </Card>
  );
}
