import html2canvas from "html2canvas";

const svgNamespace = "http://www.w3.org/2000/svg";

/**
 * Only the pictured element, its ancestors and the document's head take part in the capture:
 * the rest of the page lies under the element and is never in the picture, and cloning it
 * (every node with its computed style, the charts of the cards, the long tables) and waiting
 * for its fonts was most of the capture's time.
 */
function isOutsideThePicture(element: Element, target: Element): boolean {
  const head = element.ownerDocument.head;
  return !(head.contains(element) || element.contains(target) || target.contains(element));
}

interface FontFaceSource {
  family: string;
  weight: string;
  style: string;
  ranges: [number, number][] | undefined;
  url: string;
}

function parseRanges(text: string): [number, number][] | undefined {
  if (!text.trim()) return undefined;
  return text.split(",").map((part) => {
    const [from, to] = part.trim().replace(/^U\+/i, "").split("-");
    // A wildcard range such as 4?? spans every digit in place of the question marks.
    const low = parseInt(from.replace(/\?/g, "0"), 16);
    const high = to === undefined ? parseInt(from.replace(/\?/g, "f"), 16) : parseInt(to, 16);
    return [low, high];
  });
}

const unquote = (family: string) => family.trim().replace(/^["']|["']$/g, "");

/** The document's web-font faces that load from a file. */
function fontFaceSources(document: Document): FontFaceSource[] {
  const faces: FontFaceSource[] = [];
  for (const sheet of Array.from(document.styleSheets)) {
    let rules: CSSRuleList;
    try {
      rules = sheet.cssRules;
    } catch {
      continue; // a sheet of another origin keeps its rules to itself
    }
    for (const rule of Array.from(rules)) {
      if (!(rule instanceof CSSFontFaceRule)) continue;
      const url = /url\(\s*["']?([^"')]+)["']?\s*\)/.exec(rule.style.getPropertyValue("src"))?.[1];
      if (!url) continue;
      faces.push({
        family: unquote(rule.style.getPropertyValue("font-family")),
        weight: rule.style.getPropertyValue("font-weight") || "400",
        style: rule.style.getPropertyValue("font-style") || "normal",
        ranges: parseRanges(rule.style.getPropertyValue("unicode-range")),
        url: new URL(url, document.baseURI).href,
      });
    }
  }
  return faces;
}

const fontData = new Map<string, Promise<string>>();

function bytesToBase64(bytes: Uint8Array): string {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

/** A font file as a data URL, read once per file. */
function fontDataUrl(url: string): Promise<string> {
  let data = fontData.get(url);
  if (!data) {
    data = fetch(url)
      .then((response) => response.arrayBuffer())
      .then((buffer) => `data:font/woff2;base64,${bytesToBase64(new Uint8Array(buffer))}`);
    data.catch(() => fontData.delete(url));
    fontData.set(url, data);
  }
  return data;
}

/**
 * The page's font families under a name of the picture's own: the drawings' rules are style
 * sheets of the cloned document too, where a face of the page's own name would stand in for
 * the page's face while it loads and move the texts around it.
 */
const pictureFamily = (family: string) => `tv-picture ${family}`;

/**
 * The @font-face rules that a drawing's texts need, with the fonts inside. The capture paints
 * each drawing as an image, and an image reaches none of the page's fonts: without them the
 * tick labels come out in a fallback font, wider than on screen.
 */
async function fontFacesFor(svg: SVGSVGElement, faces: FontFaceSource[]): Promise<string> {
  const wanted = new Map<string, FontFaceSource>();
  for (const text of Array.from(svg.querySelectorAll("text, tspan"))) {
    // The characters an element draws itself; those of a nested span follow the span's font.
    const own = Array.from(text.childNodes, (node) => (node.nodeType === Node.TEXT_NODE ? node.textContent : "")).join("");
    if (!own.trim()) continue;
    const style = getComputedStyle(text);
    const families = style.fontFamily.split(",").map(unquote);
    const codes = Array.from(own, (c) => c.codePointAt(0)!);
    for (const face of faces) {
      if (!families.includes(face.family) || face.weight !== style.fontWeight || face.style !== style.fontStyle) continue;
      if (face.ranges && !codes.some((code) => face.ranges!.some(([low, high]) => code >= low && code <= high))) continue;
      wanted.set(`${face.family} ${face.weight} ${face.style} ${face.url}`, face);
    }
  }
  const rules = await Promise.all(
    [...wanted.values()].map(async (face) => {
      const range = face.ranges
        ? `unicode-range:${face.ranges.map(([low, high]) => `U+${low.toString(16)}-${high.toString(16)}`).join(",")};`
        : "";
      return (
        `@font-face{font-family:"${pictureFamily(face.family)}";font-weight:${face.weight};font-style:${face.style};` +
        `${range}src:url(${await fontDataUrl(face.url)}) format("woff2");}`
      );
    }),
  );
  return rules.join("");
}

/** Puts the picture's own family before each page family that the drawing's rules embed. */
function usePictureFamilies(svg: SVGSVGElement, embedded: Set<string>): void {
  for (const element of Array.from(svg.querySelectorAll<SVGElement>("text, tspan"))) {
    const families = getComputedStyle(element).fontFamily.split(",").map((f) => f.trim());
    if (!families.some((family) => embedded.has(unquote(family)))) continue;
    element.style.fontFamily = families
      .flatMap((family) => (embedded.has(unquote(family)) ? [`"${pictureFamily(unquote(family))}"`, family] : [family]))
      .join(", ");
  }
}

/**
 * Renders an element of the page into a bitmap of its box, as html2canvas draws it, with the
 * drawings' texts in the fonts the page shows them in.
 */
export async function captureElement(target: HTMLElement): Promise<HTMLCanvasElement> {
  const faces = fontFaceSources(document);
  const families = new Set(faces.map((face) => face.family));
  const drawings = Array.from(target.querySelectorAll("svg")).filter((svg) => svg.querySelector("text"));
  const fontRules = await Promise.all(drawings.map((svg) => fontFacesFor(svg, faces)));
  return html2canvas(target, {
    logging: false,
    ignoreElements: (element) => isOutsideThePicture(element, target),
    onclone: (clonedDocument, clonedTarget) => {
      // The clone holds the same drawings in the same order.
      const cloned = Array.from(clonedTarget.querySelectorAll("svg")).filter((svg) => svg.querySelector("text"));
      cloned.forEach((svg, index) => {
        if (!fontRules[index]) return;
        const style = clonedDocument.createElementNS(svgNamespace, "style");
        style.textContent = fontRules[index];
        svg.insertBefore(style, svg.firstChild);
        usePictureFamilies(svg, families);
      });
    },
  });
}
