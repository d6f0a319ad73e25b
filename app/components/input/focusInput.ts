import type { RefObject } from "react";

/** Focuses the field behind `ref`, with the caret at the end of its text when `caretAtEnd` is on. */
export function focusInput(ref: RefObject<HTMLInputElement | null> | undefined, caretAtEnd = false): void {
  const input = ref?.current;
  if (!input) return;
  input.focus();
  if (caretAtEnd) {
    const end = input.value.length;
    input.setSelectionRange(end, end);
  }
}
