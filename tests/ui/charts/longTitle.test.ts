// A chart title that wraps to two lines in the dialog takes room from the chart below it: the
// drawing follows its container's new size, on screen and in the JPEG picture of the dialog.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useUiSession, whenStable } from "../rig";
import { setSamples, storedTitles, threeSamples } from "./helpers";

const ui = useUiSession();

// Two lines in the dialog's header at 1000 × 650, with its buttons and without them.
const longTitle = "胞子の長さと幅の関係を標本ごとに比べて見るための散布図の題名で、二行に折り返されるほど長い";

interface TextBox {
  text: string;
  top: number;
  bottom: number;
  left: number;
  right: number;
}

interface DialogLayout {
  container: { top: number; bottom: number; height: number; width: number };
  drawings: { width: number; height: number }[];
  texts: TextBox[];
  titleLines: number;
}

/** The chart's container, its drawings, and every text drawn in it (tick labels, panel titles). */
function readLayout(): DialogLayout {
  const container = document.querySelector<HTMLElement>("#modal-content [class*=_container_]")!;
  const box = container.getBoundingClientRect();
  const texts = [...container.querySelectorAll("text, [class*=_title_]")]
    .filter((element) => element.textContent!.trim() !== "")
    .map((element) => {
      const r = element.getBoundingClientRect();
      return { text: element.textContent!, top: r.top, bottom: r.bottom, left: r.left, right: r.right };
    })
    .filter((r) => r.right > r.left && r.bottom > r.top);
  const heading = document.querySelector("#modal-root h2")!;
  const range = document.createRange();
  range.selectNodeContents(heading.firstChild!);
  return {
    container: { top: box.top, bottom: box.bottom, height: container.clientHeight, width: container.clientWidth },
    drawings: [...container.querySelectorAll("svg[role=img]")].map((svg) => ({
      width: Number(svg.getAttribute("width")),
      height: Number(svg.getAttribute("height")),
    })),
    texts,
    titleLines: new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size,
  };
}

function expectFits(layout: DialogLayout, chart: string) {
  expect(layout.titleLines).toBe(2);
  expect(layout.texts.length).toBeGreaterThan(3);
  for (const text of layout.texts) {
    expect(text.top, text.text).toBeGreaterThanOrEqual(layout.container.top - 0.5);
    expect(text.bottom, text.text).toBeLessThanOrEqual(layout.container.bottom + 0.5);
  }
  // A scatter drawing fills its container; a panel leaves 26 px below it for its title.
  const height = chart === "scatter" ? layout.container.height : layout.container.height - 26;
  for (const drawing of layout.drawings) expect(drawing.height).toBe(height);
}

async function renameInDialog(page: Page, title: string) {
  await page.locator("#modal-root h2 button").click();
  await page.locator("#modal-root h2 input").waitFor();
  await expect.poll(() => page.evaluate(() => document.activeElement?.tagName)).toBe("INPUT");
  await page.keyboard.type(title);
  await page.keyboard.press("Enter");
}

describe("a chart title of two lines in the dialog", () => {
  it.each(["scatter", "histogram", "boxplot"])("leaves the %s chart whole, on screen and in the JPEG", async (chart) => {
    const { page, host } = await ui.openFixture("charts/charts", {
      handlers: {
        "plugin:dialog|save": (args) => `/home/u/${(args.options as { defaultPath: string }).defaultPath}`,
        "plugin:fs|write_file": () => null,
      },
    });
    await setSamples(page, threeSamples);
    await page.click(`button[data-chart=${chart}]`);
    await page.waitForSelector("#modal-content svg[role=img]");
    await renameInDialog(page, longTitle);
    expect((await storedTitles(page))[chart as "scatter"]).toBe(longTitle);
    expectFits(await whenStable(page, () => page.evaluate(readLayout)), chart);

    // The layout the picture was taken of, read as the picture is encoded.
    await page.evaluate(`window.readLayout = ${readLayout.toString()}`);
    await page.evaluate(() => {
      const state = window as unknown as { readLayout: () => DialogLayout; pictured?: DialogLayout };
      const encode = HTMLCanvasElement.prototype.toDataURL;
      HTMLCanvasElement.prototype.toDataURL = function (this: HTMLCanvasElement, ...args: [string?, number?]) {
        if (args[0] === "image/jpeg") state.pictured = state.readLayout();
        return encode.apply(this, args);
      };
    });
    await page.locator("#modal-root [class*=iconButton]").filter({ has: page.locator("svg") }).nth(1).click();
    await page.getByText("JPGで保存").click();
    const write = await host.waitForCall("plugin:fs|write_file");
    const pictured = await page.evaluate(() => (window as unknown as { pictured: DialogLayout }).pictured);
    expectFits(pictured, chart);

    // Every text of the chart is drawn in the picture: its box holds dark pixels.
    const inked = await page.evaluate(
      async ({ base64, texts }) => {
        const image = new Image();
        image.src = `data:image/jpeg;base64,${base64}`;
        await image.decode();
        const canvas = document.createElement("canvas");
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext("2d")!;
        context.drawImage(image, 0, 0);
        const scale = image.naturalWidth / window.innerWidth;
        return texts.map((box) => {
          const x = Math.floor(box.left * scale);
          const y = Math.floor(box.top * scale);
          const w = Math.max(1, Math.ceil((box.right - box.left) * scale));
          const h = Math.max(1, Math.ceil((box.bottom - box.top) * scale));
          const pixels = context.getImageData(x, y, w, h).data;
          let darkest = 255;
          for (let i = 0; i < pixels.length; i += 4) darkest = Math.min(darkest, Math.max(pixels[i], pixels[i + 1], pixels[i + 2]));
          return { text: box.text, darkest };
        });
      },
      { base64: write.body!.toString("base64"), texts: pictured.texts },
    );
    for (const { text, darkest } of inked) expect(darkest, text).toBeLessThan(200);
  });
});
