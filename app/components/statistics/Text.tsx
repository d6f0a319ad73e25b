import clsx from "clsx";
import { useEffect } from "react";
import { useScrollShadow } from "@/components/kit/useScrollShadow";
import table from "@/components/kit/Table.module.css";
import { splitMissingRuns } from "@/lib/statistics";
import styles from "./Text.module.css";

interface TextProps {
  outputText: string;
}

/** The description text, with every missing value shown as a "#!" badge. */
export function Text({ outputText }: TextProps) {
  const [ref, showTop, showBottom] = useScrollShadow();
  // A longer text leaves the block's own size unchanged; a scroll event makes the shadows look again.
  useEffect(() => {
    ref.current?.dispatchEvent(new Event("scroll"));
  }, [ref, outputText]);
  return (
    <div className={clsx(styles.root, styles.text)}>
      <div ref={ref} className={styles.text} data-testid="output-text">
        {splitMissingRuns(outputText).map((run, i) =>
          run === "#" ? (
            <span key={i} className={styles.error}>
              #!
            </span>
          ) : (
            <span key={i}>{run}</span>
          ),
        )}
      </div>
      <div className={clsx(table.overlay, table.top, styles.top, showTop && table.show)} />
      <div className={clsx(table.overlay, table.bottom, styles.bottom, showBottom && table.show)} />
    </div>
  );
}
