/**
 * Ref callback of an editor field that appears to be typed into at once: the field takes the
 * focus with its whole text selected as soon as it is in the document. A field that appears
 * while the web view does not hold the keyboard (a native menu that started the edit is still
 * closing) takes it again when the window gets the keyboard back, unless it has it by then.
 */
export function focusWhenShown(field: HTMLInputElement | null): (() => void) | undefined {
  if (!field) return undefined;
  const take = () => {
    field.focus();
    field.select();
  };
  take();
  const onWindowFocus = () => {
    if (field.isConnected && document.activeElement !== field) take();
  };
  window.addEventListener("focus", onWindowFocus);
  return () => window.removeEventListener("focus", onWindowFocus);
}
