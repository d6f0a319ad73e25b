export { exportColorMap, applyExportColors } from "./exportColorMap";
export { cleanDrawing, extractDrawings, combineSvgs, readSvgSize } from "./svgText";
export { collectSvg, collectSvgFromMarkup } from "./collectSvg";
export { generateFileName } from "./fileName";
export { svgDataUrl, utf8ToBase64, dataUrlBytes } from "./dataUrl";
export { saveSvgFile, savePngFile, saveJpegFile } from "./saveFile";
export { captureElement } from "./captureElement";
