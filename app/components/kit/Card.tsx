import clsx from "clsx";
import type { ReactNode } from "react";
import styles from "./Card.module.css";

export interface CardProps {
  /** Variant: adds the module class of the same name ("input" has a look; "output" has none). */
  type?: string;
  title?: ReactNode;
  action?: ReactNode;
  className?: string;
  headerClassName?: string;
  contentClassName?: string;
  scrollable?: boolean;
  /** Placed after the content, inside the card (a covering link, for instance). */
  after?: ReactNode;
  children?: ReactNode;
}

export default function Card({
  type,
  title,
  action,
  className,
  headerClassName,
  contentClassName,
  scrollable = false,
  after,
  children,
}: CardProps) {
  return (
    <div className={clsx(styles.card, type && styles[type], className)}>
      <div className={clsx(styles.header, headerClassName)}>
        <h2 className={styles.title}>{title}</h2>
        <div className={styles.action}>{action}</div>
      </div>
      <div className={clsx(styles.content, scrollable && styles.scrollable, contentClassName)}>{children}</div>
      {after}
    </div>
  );
}
