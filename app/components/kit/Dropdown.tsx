"use client";

import clsx from "clsx";
import {
  createContext,
  useContext,
  useRef,
  useState,
  type ButtonHTMLAttributes,
  type FocusEvent,
  type HTMLAttributes,
  type MouseEvent,
} from "react";
import styles from "./Dropdown.module.css";
import { useViewportHalf } from "./useViewportHalf";

export interface DropdownContextValue {
  isOpen: boolean;
  setIsOpen: (open: boolean) => void;
  isInUpperHalf: boolean;
}

export const DropdownContext = createContext<DropdownContextValue>({
  isOpen: false,
  setIsOpen: () => {},
  isInUpperHalf: false,
});

export type DropdownProps = HTMLAttributes<HTMLDivElement>;

/** A pop-over menu that opens below its toggle in the upper half of the viewport, above it otherwise. */
function Dropdown({ children, className, onBlur, ...rest }: DropdownProps) {
  const [isOpen, setIsOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  const { isInUpperHalf } = useViewportHalf(ref);

  const closeOnFocusLoss = (event: FocusEvent<HTMLDivElement>) => {
    onBlur?.(event);
    const next = event.relatedTarget;
    if (!(next instanceof Node && event.currentTarget.contains(next))) setIsOpen(false);
  };

  return (
    <DropdownContext.Provider value={{ isOpen, setIsOpen, isInUpperHalf }}>
      <div {...rest} ref={ref} tabIndex={0} className={clsx(styles.dropdown, className)} onBlur={closeOnFocusLoss}>
        {children}
      </div>
    </DropdownContext.Provider>
  );
}

function ToggleButton({ children, className, onClick, ...rest }: ButtonHTMLAttributes<HTMLButtonElement>) {
  const { isOpen, setIsOpen } = useContext(DropdownContext);
  const toggle = (event: MouseEvent<HTMLButtonElement>) => {
    onClick?.(event);
    setIsOpen(!isOpen);
  };
  return (
    <button type="button" {...rest} className={clsx(styles.toggle, className)} onClick={toggle}>
      {children}
    </button>
  );
}

function Body({ children, className, ...rest }: HTMLAttributes<HTMLDivElement>) {
  const { isOpen, isInUpperHalf } = useContext(DropdownContext);
  if (!isOpen) return null;
  return (
    <div {...rest} className={clsx(styles.menu, isInUpperHalf ? styles.lower : styles.upper, className)}>
      {children}
    </div>
  );
}

Dropdown.ToggleButton = ToggleButton;
Dropdown.Body = Body;

export default Dropdown;
