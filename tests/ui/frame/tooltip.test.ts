// Tooltip in Chromium: placement beside the trigger, clamping at the window's edges, the
// click text's timing (on Playwright's fake clock) and the label's life at the top of the document.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { holdClock, screenshotBothSchemes, useUiSession } from "../rig";

const ui = useUiSession();
const viewport = { width: 1000, height: 650 };

async function box(page: Page, selector: string) {
  const found = await page.locator(selector).boundingBox();
  if (!found) throw new Error(`${selector} has no box`);
  return found;
}

async function shownLabel(page: Page) {
  const label = page.locator("[role=tooltip]");
  await expect.poll(() => label.evaluate((element) => getComputedStyle(element).opacity)).toBe("1");
  return label;
}

// Every label text of the fixture page.
const labelTexts = "右端のラベルはここまで長い左端の側中央コピーしました!リセット遅れて表示数値を入力してください幅一行目とても長い説明の文です。";

/**
 * Hovers the trigger and waits for its label, placed with the label's final size: the web fonts
 * its glyphs need are loaded first (a page asks for a font only once a glyph of it is drawn), so
 * the label is measured where it rests, not while it still moves to follow a late font.
 */
async function hoverForMeasure(page: Page, selector: string) {
  await page.evaluate(async (text) => {
    const probe = document.createElement("div");
    probe.style.fontSize = "var(--tn-font-xs)";
    probe.style.fontWeight = "var(--tn-font-weight-normal)";
    document.body.append(probe);
    const style = getComputedStyle(probe);
    const font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    probe.remove();
    // The fallback faces name a local font that may be missing; their failure does not matter.
    await document.fonts.load(font, text).catch(() => undefined);
    await document.fonts.ready;
  }, labelTexts);
  await page.hover(selector);
  return shownLabel(page);
}

describe("Tooltip placement", () => {
  it.each<[string, string, "top" | "bottom" | "left" | "right"]>([
    ["top, at the right edge: ends 8 px from the edge", "#tipRightEdge", "top"],
    ["bottom, at the left edge: starts 8 px from the edge", "#tipLeftEdge", "bottom"],
    ["left, at the top edge: 8 px from the top", "#tipLeftSide", "left"],
    ["right, with room: centred beside the trigger", "#tipRightSide", "right"],
    ["top, with room: centred above the trigger", "#tipCopy", "top"],
  ])("%s", async (_name, selector, side) => {
    const { page } = await ui.openFixture("frame/kit", { viewport });
    // Measured once the fade-in has ended: the label may still be moving while it runs.
    await hoverForMeasure(page, selector);
    const label = await box(page, "[role=tooltip]");
    const trigger = await box(page, selector);
    const near = (a: number, b: number) => expect(Math.abs(a - b)).toBeLessThan(1);
    const centreX = trigger.x + trigger.width / 2;
    const centreY = trigger.y + trigger.height / 2;
    if (side === "top") near(label.y + label.height, trigger.y - 8);
    if (side === "bottom") near(label.y, trigger.y + trigger.height + 8);
    if (side === "left") near(label.x + label.width, trigger.x - 8);
    if (side === "right") near(label.x, trigger.x + trigger.width + 8);
    if (selector === "#tipRightEdge") near(label.x + label.width, viewport.width - 8);
    else if (selector === "#tipLeftEdge") near(label.x, 8);
    else if (selector === "#tipLeftSide") near(label.y, 8);
    else if (side === "top" || side === "bottom") near(label.x + label.width / 2, centreX);
    else near(label.y + label.height / 2, centreY);
  });

  it("places itself again when the label or the trigger changes size while shown", async () => {
    const { page } = await ui.openFixture("frame/kit", { viewport });
    const near = (a: number, b: number) => expect(Math.abs(a - b)).toBeLessThan(1);

    await page.hover("#tipRightEdge");
    await shownLabel(page);
    const before = await box(page, "[role=tooltip]");
    // A wider face arriving late, as web fonts do, makes the label wider and taller.
    await page.addStyleTag({ content: "[role=tooltip] { font-size: 20px !important; }" });
    await expect.poll(async () => (await box(page, "[role=tooltip]")).width).toBeGreaterThan(before.width + 20);
    await expect
      .poll(async () => {
        const label = await box(page, "[role=tooltip]");
        return Math.round(label.x + label.width);
      })
      .toBe(viewport.width - 8);
    const trigger = await box(page, "#tipRightEdge");
    const label = await box(page, "[role=tooltip]");
    near(label.y + label.height, trigger.y - 8);

    await page.mouse.move(0, 0);
    await page.hover("#tipRightSide");
    await shownLabel(page);
    await page.locator("#tipRightSide").evaluate((el) => {
      (el as HTMLElement).style.padding = "20px 40px";
    });
    await expect
      .poll(async () => {
        const grown = await box(page, "#tipRightSide");
        const placed = await box(page, "[role=tooltip]");
        return Math.round(placed.x - (grown.x + grown.width));
      })
      .toBe(8);
    const grown = await box(page, "#tipRightSide");
    const placed = await box(page, "[role=tooltip]");
    near(placed.y + placed.height / 2, grown.y + grown.height / 2);
  });

  it("lives at the top of the document, so a clipping card does not cut it", async () => {
    const { page } = await ui.openFixture("frame/kit", { viewport });
    await page.hover("#tipClipped");
    const label = await shownLabel(page);
    expect(await label.evaluate((element) => element.parentElement === document.body)).toBe(true);
    expect(await label.textContent()).toBe("数値を入力してください");
  });

  it("keeps line breaks and wraps long lines at 300 px", async () => {
    const { page } = await ui.openFixture("frame/kit", { viewport });
    await hoverForMeasure(page, "#tipLong");
    const label = await box(page, "[role=tooltip]");
    expect(label.width).toBeLessThanOrEqual(300);
    expect(label.height).toBeGreaterThan(3 * 16);
    await page.hover("#tipLeftSide");
    await shownLabel(page);
    expect(await page.locator("[role=tooltip]").innerText()).toBe("左側\nの\nラベル");
  });

  it("shows the new content at the next hover after it changed", async () => {
    const { page } = await ui.openFixture("frame/kit", { viewport });
    await page.click("#changeMarker");
    await page.hover("#tipClipped");
    expect(await (await shownLabel(page)).textContent()).toBe("幅を入力してください");
  });

  it("shows its label however many frames pass before the page renders it", async () => {
    const { page } = await ui.openFixture("frame/kit", { viewport });
    // On a busy machine the render that puts the label in the document can come after the
    // browser's next frames: here the frames asked for run before it, in the entering event's task.
    await page.evaluate(() => {
      const asked: FrameRequestCallback[] = [];
      const ownFrames = window.requestAnimationFrame;
      window.requestAnimationFrame = (callback) => asked.push(callback);
      try {
        document.querySelector("#tipPlain")!.dispatchEvent(new PointerEvent("pointerover", { bubbles: true, relatedTarget: document.body }));
        for (let frame = 0; frame < 5; frame++) asked.splice(0).forEach((callback) => callback(performance.now()));
      } finally {
        window.requestAnimationFrame = ownFrames;
      }
    });
    expect(await (await shownLabel(page)).textContent()).toBe("リセット");
  });

  it("leaves at once when the pointer leaves", async () => {
    const { page } = await ui.openFixture("frame/kit", { viewport });
    await page.hover("#tipPlain");
    await shownLabel(page);
    await page.hover("#outside");
    expect(await page.locator("[role=tooltip]").count()).toBe(0);
  });

  it("is drawn for a person to look at, in both schemes, on the scheme's own grey", async () => {
    const { page } = await ui.openFixture("frame/kit", { viewport });
    const label = await hoverForMeasure(page, "#tipRightEdge");
    await screenshotBothSchemes(page, "frame-tooltip");
    expect(await label.textContent()).toBe("右端のラベルはここまで長い");
    const shown = await box(page, "[role=tooltip]");
    expect(shown.x >= 0 && shown.y >= 0 && shown.x + shown.width <= viewport.width).toBe(true);
    const colours: string[][] = [];
    for (const [colorScheme, token] of [
      ["light", "--tn-gray-1000"],
      ["dark", "--tn-gray-800"],
    ] as const) {
      await page.emulateMedia({ colorScheme });
      colours.push(
        await label.evaluate((element, name) => {
          const probe = document.createElement("div");
          probe.style.color = `var(${name})`;
          document.body.append(probe);
          const grey = getComputedStyle(probe).color;
          probe.remove();
          return [getComputedStyle(element).backgroundColor, grey];
        }, token),
      );
    }
    expect(colours[0][0]).toBe(colours[0][1]);
    expect(colours[1][0]).toBe(colours[1][1]);
    expect(colours[0][0]).not.toBe(colours[1][0]);
  });
});

describe("Tooltip click text", () => {
  async function openWithClock() {
    // Time stands still between the steps, however busy the machine is.
    const opened = await ui.openFixture("frame/kit", { viewport, beforeLoad: (page) => page.clock.install({ time: 0 }) });
    await holdClock(opened.page);
    return opened;
  }

  const labelText = (page: Page) =>
    page.evaluate(() => {
      const label = document.querySelector<HTMLElement>("[role=tooltip]");
      return label ? `${label.textContent}@${label.style.opacity}` : "none";
    });

  it("hides the label at once, shows the click text 100 ms later for 2 s, then the plain text again", async () => {
    const { page } = await openWithClock();
    await page.hover("#tipCopy");
    await page.clock.runFor(100);
    expect(await labelText(page)).toBe("コピー@1");

    await page.click("#tipCopy");
    expect(await labelText(page)).toBe("none");
    expect(await page.textContent("#tipCopy")).toBe("copy 1");
    await page.clock.runFor(90);
    expect(await labelText(page)).toBe("none");
    await page.clock.runFor(100);
    expect(await labelText(page)).toBe("コピーしました!@1");

    // Leaving and entering again while the click text is up shows it again.
    await page.hover("#outside");
    await page.hover("#tipCopy");
    await page.clock.runFor(100);
    expect(await labelText(page)).toBe("コピーしました!@1");

    await page.clock.runFor(1900);
    expect(await labelText(page)).toBe("none");
    await page.clock.runFor(150);
    await page.hover("#outside");
    await page.hover("#tipCopy");
    await page.clock.runFor(100);
    expect(await labelText(page)).toBe("コピー@1");
  });

  it("with a delay waits that long after the pointer enters, and not at all once it left", async () => {
    const { page } = await openWithClock();
    await page.hover("#tipDelayed");
    await page.clock.runFor(450);
    expect(await labelText(page)).toBe("none");
    await page.clock.runFor(100);
    await page.clock.runFor(50);
    expect(await labelText(page)).toBe("遅れて表示@1");
    await page.hover("#outside");
    await page.hover("#tipDelayed");
    await page.clock.runFor(300);
    await page.hover("#outside");
    await page.clock.runFor(1000);
    expect(await labelText(page)).toBe("none");
  });

  it("without onClick just hides, and stays hidden until the pointer enters again", async () => {
    const { page } = await openWithClock();
    await page.hover("#tipPlain");
    await page.clock.runFor(100);
    expect(await labelText(page)).toBe("リセット@1");
    await page.click("#tipPlain");
    await page.clock.runFor(3000);
    expect(await labelText(page)).toBe("none");
    await page.hover("#outside");
    await page.hover("#tipPlain");
    await page.clock.runFor(100);
    expect(await labelText(page)).toBe("リセット@1");
  });
});
