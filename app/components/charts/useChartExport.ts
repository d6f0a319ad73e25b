"use client";

import { collectSvg, generateFileName, readSvgSize, savePngFile, saveSvgFile, svgDataUrl } from "@/lib/export";

function ignore(): void {
  // The save functions report their own failures; the menu has nothing more to do.
}

/** Renders the export drawing onto a transparent canvas, one pixel per drawing unit. */
function renderPng(svg: string, onReady: (dataUrl: string) => void): void {
  const { width, height } = readSvgSize(svg);
  const canvas = document.createElement("canvas");
  canvas.width = Math.floor(width);
  canvas.height = Math.floor(height);
  const image = new Image();
  image.onload = () => {
    const context = canvas.getContext("2d");
    if (!context) return;
    context.drawImage(image, 0, 0, image.width, image.height);
    onReady(canvas.toDataURL("image/png"));
  };
  image.src = svgDataUrl(svg);
}

// One function for every render, so that what runs on it need not start again with each render.
const currentFileName = () => generateFileName();

/** The dialog's SVG and PNG exports; stateless, so calling it on every render is cheap. */
export function useChartExport() {
  const handleSaveSvg = () => {
    const svg = collectSvg();
    if (svg === false) return;
    saveSvgFile(svg, `${generateFileName()}.svg`).catch(ignore);
  };

  const handleSavePng = () => {
    const svg = collectSvg();
    if (svg === false) return;
    renderPng(svg, (dataUrl) => {
      savePngFile(dataUrl, `${generateFileName()}.png`).catch(ignore);
    });
  };

  return { handleSaveSvg, handleSavePng, generateFileName: currentFileName };
}
