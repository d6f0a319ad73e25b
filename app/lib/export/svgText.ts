const svgNamespace = "http://www.w3.org/2000/svg";
const fallbackSize = 200;

/** The chart library's empty overlay layer: a div whose whole content is one empty svg. */
const overlayLayer = /<div\s[^>]*><svg\s[^>]*><\/svg><\/div>/g;
const drawing = /<svg[\s\S]*?<\/svg>/g;

function rootOpeningTag(svg: string): string | undefined {
  const match = /^<svg\b[^>]*>/.exec(svg);
  return match?.[0];
}

function rootNumber(svg: string, attribute: "width" | "height"): number {
  const tag = rootOpeningTag(svg) ?? "";
  const match = new RegExp(`\\s${attribute}="([0-9][0-9.]*)"`).exec(tag);
  const value = match ? Number(match[1]) : NaN;
  return Number.isFinite(value) ? value : fallbackSize;
}

/** Makes one drawing as the page serialised it into a standalone document with the light colours. */
export function cleanDrawing(raw: string): string {
  let svg = raw.trim();
  const tag = rootOpeningTag(svg);
  if (tag) {
    // The page's own sizing and pointer settings mean nothing outside the page.
    const cleanedTag = tag.replace(/\s+style="[^"]*"(\s*\/?>)$/, "$1");
    svg = cleanedTag + svg.slice(tag.length);
  }
  svg = svg.replace(/^<svg/, `<svg xmlns="${svgNamespace}"`);
  svg = svg.split("var(--font-inter)").join("Helvetica, Arial");
  // Label ids are page-local; the outline style keeps viewers from stroking the text.
  svg = svg.replace(/<text\s+id="[^"]*"/g, '<text style="stroke: transparent;stroke-width:0;"');
  return svg;
}

/** The drawings held by a piece of dialog markup, without the overlay layers, in document order. */
export function extractDrawings(markup: string): string[] {
  const withoutOverlays = markup.replace(overlayLayer, "");
  return withoutOverlays.match(drawing) ?? [];
}

/** Joins side-by-side panel drawings into one document, each shifted by the widths before it. */
export function combineSvgs(svgs: readonly string[]): string {
  let offset = 0;
  const groups: string[] = [];
  for (const svg of svgs) {
    const content = /^<svg\b[^>]*>([\s\S]*)<\/svg>\s*$/.exec(svg.trim())?.[1] ?? "";
    groups.push(`<g transform="translate(${offset}, 0)">${content}</g>`);
    offset += rootNumber(svg, "width");
  }
  const width = offset;
  const height = svgs.length > 0 ? rootNumber(svgs[0], "height") : fallbackSize;
  return (
    `<svg xmlns="${svgNamespace}" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">` +
    groups.join("\n") +
    "</svg>"
  );
}

/** The first numeric width and height anywhere in the text; 200 for one not found. */
export function readSvgSize(svg: string): { width: number; height: number } {
  const width = /\swidth="([0-9.]+)"/.exec(svg);
  const height = /\sheight="([0-9.]+)"/.exec(svg);
  const toSize = (match: RegExpExecArray | null) => {
    const value = match ? Number(match[1]) : NaN;
    return Number.isFinite(value) ? value : fallbackSize;
  };
  return { width: toSize(width), height: toSize(height) };
}
