import clsx from "clsx";
import table from "./Table.module.css";

interface TableHeaderProps {
  className?: string;
}

/** The column names over a table of length, width and Q rows; the first column holds the row labels. */
export function TableHeader({ className }: TableHeaderProps) {
  return (
    <div className={clsx(table.row, table.thead, className)}>
      <div />
      <div>長さ</div>
      <div>幅</div>
      <div>Q値</div>
    </div>
  );
}
