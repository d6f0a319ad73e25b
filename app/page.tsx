"use client";

import { OutputArea } from "@/components/frame/OutputArea";
import { InputArea } from "@/components/input/InputArea";
import { useEmptySelectedSampleOnce } from "@/components/input/useEmptySelectedSampleOnce";
import styles from "./page.module.css";

export default function Page() {
  useEmptySelectedSampleOnce();
  return (
    <div className={styles.wrapper}>
      <InputArea />
      <OutputArea />
    </div>
  );
}
