import clsx from "clsx";
import { useScrollShadow } from "@/components/kit/useScrollShadow";
import table from "@/components/kit/Table.module.css";
import { TableHeader } from "@/components/kit/TableHeader";
import { correlationRow, percentSign, statisticRows } from "@/lib/statistics";
import type { StatisticsData } from "@/lib/statistics";
import { ResultRow } from "./ResultRow";
import styles from "./ResultTable.module.css";

interface ResultTableProps {
  statisticsData: StatisticsData;
}

/** Every statistic of one record, one row each, with length, width and Q columns. */
export function ResultTable({ statisticsData }: ResultTableProps) {
  const [ref, showTop, showBottom] = useScrollShadow();
  return (
    <div className={table.table} data-testid="result-table">
      <TableHeader className={styles.row} />
      <div className={table.tbody}>
        <div ref={ref} className={table.tbodycontent}>
          {statisticRows.map(({ key, label, percent }) => {
            const triple = statisticsData[key];
            return (
              <ResultRow
                key={key}
                label={label}
                length={triple.length}
                width={triple.width}
                qValue={triple.q}
                suffix={percent ? percentSign : undefined}
              />
            );
          })}
          <ResultRow
            label={correlationRow.label}
            length={statisticsData.correlation.length}
            width=" "
            qValue=" "
            className={styles.correlation}
          />
        </div>
        <div className={clsx(table.overlay, table.top, styles.top, showTop && table.show)} />
        <div className={clsx(table.overlay, table.bottom, styles.bottom, showBottom && table.show)} />
      </div>
    </div>
  );
}
