/**
 * Ref callback of an editor field that appears to be typed into at once: the field takes the
 * focus with its whole text selected in the same commit that puts it in the document, so no
 * key typed after it shows can miss it. (A field focused while a native menu still holds the
 * keyboard keeps the focus and the selection when the keyboard comes back.)
 */
export function focusWhenShown(field: HTMLInputElement | null): void {
  if (!field) return;
  field.focus();
  field.select();
}
