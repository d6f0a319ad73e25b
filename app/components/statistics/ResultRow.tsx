import clsx from "clsx";
import table from "@/components/kit/Table.module.css";
import { formatCell } from "@/lib/statistics";
import type { StatValue } from "@/lib/statistics";
import styles from "./ResultTable.module.css";

type CellValue = StatValue | " ";

interface ResultRowProps {
  label: string;
  length: CellValue;
  width: CellValue;
  qValue: CellValue;
  suffix?: string;
  className?: string;
}

/** Numbers get the row's suffix; markers and blanks are shown as they are. */
export function ResultRow({ label, length, width, qValue, suffix, className }: ResultRowProps) {
  return (
    <div className={clsx(table.row, styles.row, className)}>
      <div className={clsx(styles.cell, table.id, styles.label)}>{label}</div>
      <div className={styles.cell}>{formatCell(length, suffix)}</div>
      <div className={styles.cell}>{formatCell(width, suffix)}</div>
      <div className={clsx(styles.cell, table.q, styles.q)}>{formatCell(qValue, suffix)}</div>
    </div>
  );
}
