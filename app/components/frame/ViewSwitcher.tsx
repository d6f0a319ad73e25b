import { CursorText, Gear, Table } from "@phosphor-icons/react";
import clsx from "clsx";
import type { ReactNode } from "react";
import Tooltip from "@/components/kit/Tooltip";
import styles from "./OutputArea.module.css";

export type ResultView = "text" | "table" | "setting";

interface ViewSwitcherProps {
  view: ResultView;
  setView: (view: ResultView) => void;
}

const views: readonly { view: ResultView; label: string; icon: ReactNode }[] = [
  { view: "text", label: "出力結果", icon: <CursorText size={18} weight="bold" /> },
  { view: "table", label: "表で見る", icon: <Table size={18} weight="bold" /> },
  { view: "setting", label: "設定", icon: <Gear size={18} weight="bold" /> },
];

/** The pill of the result card's views; the highlight slides to the chosen one. */
export function ViewSwitcher({ view, setView }: ViewSwitcherProps) {
  return (
    <div className={clsx(styles.buttons, styles[view])} data-testid="view-switcher">
      <span className={styles.active} />
      {views.map((item) => (
        <Tooltip key={item.view} content={item.label} position="top" padding={10}>
          <button
            type="button"
            aria-label={item.label}
            className={clsx(styles.button, styles[item.view])}
            onClick={() => setView(item.view)}
          >
            {item.icon}
          </button>
        </Tooltip>
      ))}
    </div>
  );
}
