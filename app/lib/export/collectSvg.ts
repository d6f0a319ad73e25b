import { applyExportColors } from "./exportColorMap";
import { cleanDrawing, combineSvgs, extractDrawings } from "./svgText";

/** Turns the dialog content's markup into one export document, or false when it holds no drawing. */
export function collectSvgFromMarkup(markup: string): string | false {
  const drawings = extractDrawings(markup).map((svg) => applyExportColors(cleanDrawing(svg)));
  if (drawings.length === 0) return false;
  return drawings.length === 1 ? drawings[0] : combineSvgs(drawings);
}

/** The export document of the chart open in the dialog, or false when there is none. */
export function collectSvg(): string | false {
  const content = typeof document === "undefined" ? null : document.getElementById("modal-content");
  if (!content) return false;
  return collectSvgFromMarkup(content.innerHTML);
}
