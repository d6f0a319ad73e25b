// The copy button's confirmation in narrow windows, on the real page: the label is placed once,
// on one line and inside the window, and does not move or change its size while it shows.
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";

const ui = useUiSession();

interface LabelFrame {
  opacity: string;
  left: number;
  top: number;
  width: number;
  height: number;
  lines: number;
}

describe("the copy button's click label", () => {
  it.each([
    [600, 400],
    [700, 400],
    [800, 500],
  ])("shows on one line, in one place, inside a %i × %i window", async (width, height) => {
    const { page } = await ui.open("/", { viewport: { width, height } });
    // A page-level paste gives the result card something to copy.
    await page.getByText("数値を入力またはペースト").waitFor();
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData("text/plain", "10\t5\n12\t6\n11\t5.5");
      document.body.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await expect.poll(() => page.getByTestId("output-text").textContent()).toContain("n = 3,");
    // Every frame from the click on, as the page draws it: the label's box and its lines of text.
    await page.evaluate(() => {
      const frames: LabelFrame[] = [];
      (window as unknown as { labelFrames: LabelFrame[] }).labelFrames = frames;
      const sample = () => {
        for (const label of document.querySelectorAll<HTMLElement>("[role=tooltip]")) {
          if (label.textContent !== "コピーしました!") continue;
          const box = label.getBoundingClientRect();
          const range = document.createRange();
          range.selectNodeContents(label.firstElementChild!);
          const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
          frames.push({ opacity: label.style.opacity, left: box.left, top: box.top, width: box.width, height: box.height, lines });
        }
        requestAnimationFrame(sample);
      };
      requestAnimationFrame(sample);
    });
    // The label's glyphs in their own fonts first: a font arriving while the label shows changes
    // its size, and the label is placed again for it.
    await page.evaluate(async () => {
      const probe = document.createElement("div");
      probe.style.fontSize = "var(--tn-font-xs)";
      document.body.append(probe);
      const style = getComputedStyle(probe);
      const font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      probe.remove();
      await document.fonts.load(font, "コピーしました!").catch(() => undefined);
    });
    // As a person does: the pointer rests on the button, its label shows, then the click.
    await page.hover("button[aria-label=コピー]");
    await expect
      .poll(() => page.evaluate(() => [...document.querySelectorAll<HTMLElement>("[role=tooltip]")].some((l) => l.textContent === "コピー" && l.style.opacity === "1")))
      .toBe(true);
    await page.click("button[aria-label=コピー]");
    // Shown, then gone after its time (the pointer stays over the button, so nothing comes back).
    await expect
      .poll(() =>
        page.evaluate(
          () =>
            (window as unknown as { labelFrames: LabelFrame[] }).labelFrames.some((f) => f.opacity === "1") &&
            ![...document.querySelectorAll("[role=tooltip]")].some((l) => l.textContent === "コピーしました!"),
        ),
      )
      .toBe(true);
    const frames = await page.evaluate(() => (window as unknown as { labelFrames: LabelFrame[] }).labelFrames);
    const shown = frames.filter((f) => f.opacity === "1");
    const first = shown[0];
    expect(first.lines).toBe(1);
    expect(first.left).toBeGreaterThanOrEqual(8 - 0.5);
    expect(first.left + first.width).toBeLessThanOrEqual(width - 8 + 0.5);
    for (const frame of shown) {
      expect(frame).toEqual(first);
    }
  });
});
