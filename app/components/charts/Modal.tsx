"use client";

import { CircleNotch, DownloadSimple, FileJpg, FilePng, FileSvg, X } from "@phosphor-icons/react";
import clsx from "clsx";
import { useEffect, useState, type ReactNode } from "react";
import Dropdown from "@/components/kit/Dropdown";
import Tooltip from "@/components/kit/Tooltip";
import { captureElement, saveJpegFile } from "@/lib/export";
import type { ChartKey } from "@/lib/state";
import EditableTitle from "./EditableTitle";
import styles from "./Modal.module.css";
import { useChartExport } from "./useChartExport";

export interface ModalProps {
  isOpen: boolean;
  onClose: () => void;
  title?: string;
  titleKey?: ChartKey;
  children?: ReactNode;
  actions?: ReactNode;
  exportable?: boolean;
}

/** The chart enlarged over the whole window, with its editable title and the export menu. */
export default function Modal({ isOpen, onClose, title, titleKey, children, actions, exportable }: ModalProps) {
  const [isCapturing, setIsCapturing] = useState(false);
  const { handleSaveSvg, handleSavePng, generateFileName } = useChartExport();

  useEffect(() => {
    if (!isOpen) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("keydown", onKeyDown);
    document.body.style.overflow = "hidden";
    return () => {
      document.removeEventListener("keydown", onKeyDown);
      document.body.style.overflow = "unset";
    };
  }, [isOpen, onClose]);

  const handleSaveJpeg = () => setIsCapturing(true);

  // The picture is taken once the capturing look is on screen: after the frame that lays it out,
  // in which the charts follow their containers' sizes in that look. A dialog closed before the
  // picture is done saves nothing.
  useEffect(() => {
    if (!isCapturing) return;
    let next: ReturnType<typeof setTimeout> | undefined;
    const capture = () => {
      const root = document.getElementById("modal-root");
      if (!root) {
        setIsCapturing(false);
        return;
      }
      captureElement(root)
        .then((canvas) => {
          if (!root.isConnected) return;
          const dataUrl = canvas.toDataURL("image/jpeg");
          saveJpegFile(dataUrl, `${generateFileName()}.jpg`).catch(() => {});
        })
        .catch((error: unknown) => console.error(error))
        .finally(() => setIsCapturing(false));
    };
    // A task queued from a frame callback runs once that frame has been laid out and drawn.
    const frame = requestAnimationFrame(() => {
      next = setTimeout(capture, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(next);
    };
  }, [isCapturing, generateFileName]);

  if (!isOpen) return null;

  const exportEntries = [
    { icon: <FileJpg size={20} weight="regular" />, text: "JPGで保存", action: handleSaveJpeg },
    { icon: <FilePng size={20} weight="regular" />, text: "PNG(透過)で保存", action: handleSavePng },
    { icon: <FileSvg size={20} weight="regular" />, text: "SVGで保存", action: handleSaveSvg },
  ];

  return (
    <>
      <div id="modal-root" className={clsx(styles.overlay, isCapturing && styles.capturing)} onClick={onClose}>
        <div className={styles.modal} onClick={(event) => event.stopPropagation()}>
          <div className={styles.header}>
            {title !== undefined && <h2 className={styles.title}>{title}</h2>}
            {titleKey && <EditableTitle titleKey={titleKey} />}
            <div className={styles.actions}>
              {actions}
              {exportable && (
                <Dropdown>
                  <Tooltip content="書き出す" position="top">
                    <Dropdown.ToggleButton className={styles.iconButton}>
                      <DownloadSimple size={24} weight="bold" />
                    </Dropdown.ToggleButton>
                  </Tooltip>
                  <Dropdown.Body className={styles.dropdown}>
                    {exportEntries.map(({ icon, text, action }) => (
                      <button
                        key={text}
                        type="button"
                        className={clsx(styles.exportButton, styles.dropdownButton)}
                        onClick={action}
                      >
                        {icon}
                        {text}
                      </button>
                    ))}
                  </Dropdown.Body>
                </Dropdown>
              )}
              <Tooltip content="閉じる" position="top">
                <button type="button" className={styles.iconButton} onClick={onClose}>
                  <X size={20} weight="bold" />
                </button>
              </Tooltip>
            </div>
          </div>
          <div id="modal-content" className={styles.content}>
            {children}
          </div>
        </div>
        <div className={styles.created}>
          {/* eslint-disable-next-line @next/next/no-img-element -- a fixed mark drawn into exported pictures: it loads at once, and a static export has no image optimiser */}
          <img src="/createdon.png" alt="" width={148} height={16} />
        </div>
      </div>
      {isCapturing && (
        <div className={styles.loading}>
          <CircleNotch size={64} weight="regular" className={styles.icon} />
        </div>
      )}
    </>
  );
}
