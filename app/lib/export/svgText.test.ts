import { describe, expect, it } from "vitest";
import { collectSvgFromMarkup } from "./collectSvg";
import { applyExportColors } from "./exportColorMap";
import { generateFileName } from "./fileName";
import { cleanDrawing, combineSvgs, readSvgSize } from "./svgText";

const overlay = (w: number, h: number) =>
  `<div style="z-index: 99; position: absolute; top: 0px; left: 0px; width: 100%; height: auto;">` +
  `<svg width="${w}" height="${h}" viewBox="0 0 ${w} ${h}" style="overflow: visible;"></svg></div>`;

const panel = (w: number, h: number, body: string) =>
  `<div class="VictoryContainer" style="height: 100%; width: 100%; position: relative;">` +
  `<svg width="${w}" height="${h}" role="img" viewBox="0 0 ${w} ${h}" style="pointer-events: all; width: 100%; height: 100%;">` +
  body +
  `</svg>${overlay(w, h)}</div>`;

describe("cleanDrawing", () => {
  it("drops the root style, adds the namespace first, swaps the font and strips label ids", () => {
    const raw =
      `  <svg width="10" height="20" role="img" style="width: 100%;">` +
      `<text id="chart-axis-0-tickLabels-0" x="1"><tspan style="font-family: var(--font-inter), sans-serif;">5</tspan></text>` +
      `<text x="2">plain</text><rect style="fill: red;"/></svg>\n`;
    expect(cleanDrawing(raw)).toBe(
      `<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" role="img">` +
        `<text style="stroke: transparent;stroke-width:0;" x="1"><tspan style="font-family: Helvetica, Arial, sans-serif;">5</tspan></text>` +
        `<text x="2">plain</text><rect style="fill: red;"/></svg>`,
    );
  });

  it("keeps a root style that is not the last attribute", () => {
    expect(cleanDrawing(`<svg style="a" width="1"></svg>`)).toBe(
      `<svg xmlns="http://www.w3.org/2000/svg" style="a" width="1"></svg>`,
    );
  });
});

describe("applyExportColors", () => {
  it("replaces each token exactly, so grey 1000 is not touched by grey 100", () => {
    expect(applyExportColors("var(--tn-gray-1000) var(--tn-gray-100) var(--tn-purple) var(--tn-other)")).toBe(
      "#1d1d1f #f6f6f8 #8E4EC6 var(--tn-other)",
    );
  });

  it("leaves references with blanks alone", () => {
    expect(applyExportColors("var( --tn-red )")).toBe("var( --tn-red )");
  });
});

describe("collectSvgFromMarkup", () => {
  it("returns false without a drawing", () => {
    expect(collectSvgFromMarkup(`<div>${overlay(3, 3)}</div><p>text</p>`)).toBe(false);
  });

  it("returns the single drawing cleaned and unwrapped", () => {
    const result = collectSvgFromMarkup(panel(600, 400, `<circle style="fill: var(--tn-blue);"/>`) + "<div>legend</div>");
    expect(result).toBe(
      `<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400" role="img" viewBox="0 0 600 400">` +
        `<circle style="fill: #0090FF;"/></svg>`,
    );
  });

  it("combines three panels shifted by the widths before them", () => {
    const markup =
      panel(100.5, 200, "<path d='A'/>") + "<div>Length</div>" + panel(100.5, 200, "<path d='B'/>") + panel(99, 200, "<path d='C'/>");
    expect(collectSvgFromMarkup(markup)).toBe(
      `<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 300 200">` +
        `<g transform="translate(0, 0)"><path d='A'/></g>\n` +
        `<g transform="translate(100.5, 0)"><path d='B'/></g>\n` +
        `<g transform="translate(201, 0)"><path d='C'/></g></svg>`,
    );
  });
});

describe("combineSvgs", () => {
  it("takes the height of the first drawing and 200 for a missing width", () => {
    const result = combineSvgs([`<svg width="10" height="30"><a/></svg>`, `<svg height="99"><b/></svg>`, `<svg width="5"><c/></svg>`]);
    expect(result).toBe(
      `<svg xmlns="http://www.w3.org/2000/svg" width="215" height="30" viewBox="0 0 215 30">` +
        `<g transform="translate(0, 0)"><a/></g>\n<g transform="translate(10, 0)"><b/></g>\n<g transform="translate(210, 0)"><c/></g></svg>`,
    );
  });

  it("gives a drawing of another shape empty content but counts its width", () => {
    expect(combineSvgs([`<svg width="4" height="2"></svg>`, `<svg width="6" height="2"><x/></svg> trailing`])).toBe(
      `<svg xmlns="http://www.w3.org/2000/svg" width="10" height="2" viewBox="0 0 10 2">` +
        `<g transform="translate(0, 0)"></g>\n<g transform="translate(4, 0)"></g></svg>`,
    );
  });
});

describe("readSvgSize", () => {
  it.each([
    [`<svg width="640" height="480"></svg>`, { width: 640, height: 480 }],
    [`<svg></svg>`, { width: 200, height: 200 }],
    [`<svg width="100%" height="50"></svg>`, { width: 200, height: 50 }],
    [`<svg width="12.5"><rect height="7" stroke-width="3"/></svg>`, { width: 12.5, height: 7 }],
  ])("%s", (svg, size) => {
    expect(readSvgSize(svg)).toEqual(size);
  });
});

describe("generateFileName", () => {
  it("uses whole Unix seconds", () => {
    expect(generateFileName(1_700_000_000_999)).toBe("tnv-output-1700000000");
    expect(generateFileName(1_700_000_000_000)).toBe(generateFileName(1_700_000_000_500));
  });
});
