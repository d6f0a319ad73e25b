import clsx from "clsx";
import { useAtom } from "jotai";
import { useEffect, useRef, useState } from "react";
import { decimalPlacesAtom, outputItemsAtom, unitAtom } from "@/lib/state";
import type { OutputItems, Unit } from "@/lib/state";
import { decimalsFromEntry, outputItemLabels, outputItemsPreset } from "@/lib/statistics";
import type { StatisticsData } from "@/lib/statistics";
import styles from "./Setting.module.css";

interface SettingProps {
  data: StatisticsData;
  showHr?: boolean;
}

type SettingTab = "list" | "unit";

const units: readonly Unit[] = ["μm", "mm", "cm"];
const switchKeys = Object.keys(outputItemLabels) as (keyof OutputItems)[];

/** Output items, decimals and unit of the description text and the statistics. */
export function Setting({ data, showHr = true }: SettingProps) {
  const [tab, setTab] = useState<SettingTab>("list");
  const [outputItems, setOutputItems] = useAtom(outputItemsAtom);
  const [decimals, setDecimals] = useAtom(decimalPlacesAtom);
  const [unit, setUnit] = useAtom(unitAtom);
  // What the field holds while an entry is not taken; undefined shows the kept decimals.
  const [draft, setDraft] = useState<string | undefined>(undefined);
  // The decimals set when the field took the focus: the keystrokes of one entry ("2" on the way to
  // "2.5") act at once, so an entry that ends untaken has to put these back.
  const decimalsAtFocus = useRef<number | undefined>(undefined);

  const { n, isOnlyLengths, isOnlyWidths } = data;
  useEffect(() => {
    setOutputItems(outputItemsPreset({ n, isOnlyLengths, isOnlyWidths }));
  }, [n, isOnlyLengths, isOnlyWidths, setOutputItems]);

  const onDecimalsChange = (entry: string) => {
    const taken = decimalsFromEntry(entry);
    if (taken === undefined) {
      setDraft(entry);
      setDecimals(decimalsAtFocus.current ?? decimals);
    } else {
      setDraft(undefined);
      setDecimals(taken);
    }
  };

  return (
    <div className={styles.setting} data-testid="setting">
      {showHr && <hr />}
      <div className={styles.control}>
        <button type="button" className={clsx(styles.button, tab === "list" && styles.active)} onClick={() => setTab("list")}>
          出力項目
        </button>
        <button type="button" className={clsx(styles.button, tab === "unit" && styles.active)} onClick={() => setTab("unit")}>
          数値と単位
        </button>
      </div>
      {tab === "list" ? (
        <div className={styles.list}>
          {switchKeys.map((key) => (
            <button
              key={key}
              type="button"
              className={clsx(styles.button, outputItems[key] && styles.active)}
              aria-pressed={outputItems[key]}
              onClick={() => setOutputItems((items) => ({ ...items, [key]: !items[key] }))}
            >
              {outputItemLabels[key]}
            </button>
          ))}
        </div>
      ) : (
        <>
          <div className={styles.round}>
            <span>小数点第</span>
            <input
              type="number"
              min={1}
              max={4}
              step={1}
              aria-label="丸める位"
              value={draft ?? String(decimals + 1)}
              onChange={(event) => onDecimalsChange(event.target.value)}
              onFocus={() => {
                decimalsAtFocus.current = decimals;
              }}
              onBlur={() => {
                decimalsAtFocus.current = undefined;
                setDraft(undefined);
              }}
            />
            <span>位で四捨五入</span>
          </div>
          <div className={styles.unit}>
            <span>単位</span>
            <div className={styles.units}>
              {units.map((u) => (
                <button
                  key={u}
                  type="button"
                  className={clsx(styles.button, unit === u && styles.active)}
                  aria-pressed={unit === u}
                  onClick={() => setUnit(u)}
                >
                  {u}
                </button>
              ))}
            </div>
          </div>
        </>
      )}
    </div>
  );
}
