export { parseClipboardText, hasRowNumberColumn } from "./parseClipboardText";
export type { ParsedPaste } from "./parseClipboardText";
export {
  mergePastedRows,
  spliceMergedRows,
  toSampleRows,
  applyDocumentPaste,
  rowsReadMessage,
  sampleLimitMessage,
} from "./mergePastedRows";
export type { Column, DocumentPasteResult } from "./mergePastedRows";
export { isEditableElement } from "./isEditableElement";
