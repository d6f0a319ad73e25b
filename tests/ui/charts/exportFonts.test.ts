// The JPEG picture of the chart dialog draws the tick labels in the font the dialog shows.
// The capture paints each drawing as an image, which reaches none of the page's fonts unless
// the capture brings them along.
import { describe, expect, it } from "vitest";
import { fontsSettled, useUiSession, whenStable } from "../rig";
import { seededSample, setSamples } from "./helpers";

const ui = useUiSession();

interface Label {
  text: string;
  font: string;
  box: { left: number; top: number; width: number; height: number };
}

describe("fonts of the JPEG picture", () => {
  // The capture and the check both draw the whole dialog: a minute's work at a load of 60.
  it("draws every tick label as wide as the dialog's font draws it", { timeout: 150_000 }, async () => {
    const { page, host } = await ui.openFixture("charts/charts", {
      handlers: {
        "plugin:dialog|save": () => "/home/u/picture.jpg",
        "plugin:fs|write_file": () => null,
      },
    });
    // One sample whose box plot panels end at labels such as "1.10".
    await setSamples(page, [seededSample("標本 1", 12, 7, -9)]);
    await page.click("button[data-chart=boxplot]");
    await page.waitForSelector("#modal-content svg[role=img] text");
    // The dialog's drawings measure their box and draw again; capture the labels where they rest.
    await fontsSettled(page);
    await whenStable(page, () =>
      page.evaluate(() => [...document.querySelectorAll("#modal-content svg[role=img] text")].map((t) => t.getBoundingClientRect().toJSON())),
    );
    // The labels where the picture is taken: in the capturing look, which moves the content.
    await page.evaluate(() => {
      const state = window as unknown as { labels?: Label[] };
      const root = document.getElementById("modal-root")!;
      new MutationObserver(() => {
        if (state.labels || !root.className.includes("capturing")) return;
        requestAnimationFrame(() => {
          state.labels = [...document.querySelectorAll<SVGTSpanElement>("#modal-content svg[role=img] text tspan")]
            .filter((span) => /\d/.test(span.textContent ?? ""))
            .map((span) => {
              const style = getComputedStyle(span);
              const r = span.getBoundingClientRect();
              return {
                text: span.textContent ?? "",
                font: `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`,
                box: { left: r.left, top: r.top, width: r.width, height: r.height },
              };
            });
        });
      }).observe(root, { attributes: true, attributeFilter: ["class"] });
    });
    await page.locator("#modal-root [class*=iconButton]").filter({ has: page.locator("svg") }).nth(1).click();
    await page.getByText("JPGで保存").click();
    const write = await host.waitForCall("plugin:fs|write_file");

    const widths = await page.evaluate(async (base64) => {
      const labels = (window as unknown as { labels: Label[] }).labels;
      const image = new Image();
      image.src = `data:image/jpeg;base64,${base64}`;
      await image.decode();
      const picture = document.createElement("canvas");
      picture.width = image.naturalWidth;
      picture.height = image.naturalHeight;
      const context = picture.getContext("2d")!;
      context.drawImage(image, 0, 0);

      // Columns holding ink (clearly darker than the white around the labels) in a box.
      const inkWidth = (source: CanvasRenderingContext2D, x: number, y: number, w: number, h: number) => {
        const { data } = source.getImageData(x, y, w, h);
        let first = -1;
        let last = -1;
        for (let column = 0; column < w; column++) {
          for (let row = 0; row < h; row++) {
            const i = (row * w + column) * 4;
            if ((data[i] + data[i + 1] + data[i + 2]) / 3 < 200) {
              if (first < 0) first = column;
              last = column;
              break;
            }
          }
        }
        return first < 0 ? 0 : last - first + 1;
      };

      const pad = 6;
      return labels.map(({ text, font, box }) => {
        const x = Math.floor(box.left) - pad;
        const y = Math.floor(box.top) - 2;
        const w = Math.ceil(box.width) + 2 * pad;
        const h = Math.ceil(box.height) + 4;
        // The same text in the same font, drawn by the page that has the font.
        const reference = document.createElement("canvas");
        reference.width = w;
        reference.height = h;
        const drawn = reference.getContext("2d")!;
        drawn.fillStyle = "#fff";
        drawn.fillRect(0, 0, w, h);
        drawn.fillStyle = "#000";
        drawn.font = font;
        drawn.textBaseline = "top";
        drawn.fillText(text, pad, 2);
        return { text, picture: inkWidth(context, x, y, w, h), screen: inkWidth(drawn, 0, 0, w, h) };
      });
    }, write.body!.toString("base64"));

    // JPEG edges and the image's own text rendering move single labels by a pixel or two; a
    // fallback font is wider on nearly every label (about an eighth in all).
    expect(widths.length).toBeGreaterThan(4);
    const total = (key: "picture" | "screen") => widths.reduce((sum, label) => sum + label[key], 0);
    expect(Math.abs(total("picture") / total("screen") - 1), JSON.stringify(widths)).toBeLessThan(0.05);
    for (const label of widths) {
      expect(label.picture, `the label ${label.text}`).toBeGreaterThan(0);
      expect(Math.abs(label.picture - label.screen), `the label ${label.text}: ${JSON.stringify(label)}`).toBeLessThanOrEqual(2);
    }
  });
});
