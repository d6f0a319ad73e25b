// The sample strip on the exported page with eight samples, at the start size and a small window:
// the plain wheel scrolls it sideways, and every way of selecting a sample leaves its chip in view.
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";
import { choose, openMenu, paste, recordMenus } from "./helpers";

const ui = useUiSession();
// The export names a module's class "<hash>_<name>"; chips are the strip's first children.
const strip = (page: Page) => page.locator('[class$="_samples"]');
const chipAt = (page: Page, index: number) => strip(page).locator(":scope > *").nth(index);

interface StripSeen {
  scrollLeft: number;
  scrollEnd: number;
  hiddenBar: boolean;
  chips: { label: string; active: boolean; inside: boolean }[];
  /** Whether the add button is shown, and fully inside the strip. */
  button: { shown: boolean; inside: boolean };
}

async function seen(page: Page): Promise<StripSeen> {
  return strip(page).evaluate((el) => {
    const box = el.getBoundingClientRect();
    const inside = (child: Element) => {
      const r = child.getBoundingClientRect();
      return r.width > 0 && r.left >= box.left - 0.5 && r.right <= box.right + 0.5;
    };
    const hasClass = (e: Element, name: string) => e.className.split(" ").some((n) => n.endsWith(`_${name}`));
    const chips = [...el.children].filter((c) => hasClass(c, "sample"));
    const button = el.querySelector("button");
    return {
      scrollLeft: el.scrollLeft,
      scrollEnd: el.scrollWidth - el.clientWidth,
      hiddenBar: (el as HTMLElement).offsetHeight === el.clientHeight && getComputedStyle(el).scrollbarWidth === "none",
      chips: chips.map((c) => ({ label: c.textContent ?? "", active: hasClass(c, "active"), inside: inside(c) })),
      button: { shown: !!button, inside: !!button && inside(button) },
    };
  });
}

async function selectedInside(page: Page, label: string): Promise<void> {
  await expect
    .poll(async () => {
      const { chips } = await seen(page);
      const active = chips.filter((c) => c.active);
      return active.length === 1 && active[0].label === label && active[0].inside;
    })
    .toBe(true);
}

/** Turns the plain wheel over the strip until `done` holds; fails when the strip stops moving first. */
async function wheelUntil(page: Page, deltaY: number, done: (s: StripSeen) => boolean): Promise<StripSeen> {
  const box = (await strip(page).boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  for (let turns = 0; turns < 100; turns++) {
    const before = await seen(page);
    if (done(before)) return before;
    await page.mouse.wheel(0, deltaY);
    await expect
      .poll(async () => {
        const after = await seen(page);
        return after.scrollLeft !== before.scrollLeft || (deltaY > 0 ? after.scrollLeft >= after.scrollEnd - 0.5 : after.scrollLeft <= 0);
      })
      .toBe(true);
    const after = await seen(page);
    if (after.scrollLeft === before.scrollLeft && !done(after)) throw new Error(`the wheel stopped at ${after.scrollLeft}`);
  }
  throw new Error("the wheel never got there");
}

const atStart = (s: StripSeen) => s.scrollLeft <= 0;
const atEnd = (s: StripSeen) => s.scrollLeft >= s.scrollEnd - 0.5;

/**
 * Clicks the element with the pointer at a spot where it is shown: inside the strip's visible part
 * and not under a notification. The driver's own click would scroll the element into view first.
 * At 700 × 500 the pastes' notifications stack over the add button, some still sliding; they leave
 * on their own, so the click waits, as a person would, until none lies over the element.
 */
async function clickWhereShown(page: Page, target: Locator): Promise<void> {
  // As long as the test may run: how soon the notifications go is the machine's business.
  await expect
    .poll(
      () =>
        target.evaluate((el) => {
          const r = el.getBoundingClientRect();
          return [...document.querySelectorAll(".Toastify__toast")].some((toast) => {
            const t = toast.getBoundingClientRect();
            return t.left < r.right && t.right > r.left && t.top < r.bottom && t.bottom > r.top;
          });
        }),
      { timeout: 150_000, message: "a notification over the element" },
    )
    .toBe(false);
  const spot = await target.evaluate((el) => {
    const r = el.getBoundingClientRect();
    const box = el.parentElement!.closest("[class$='_samples']")?.getBoundingClientRect() ?? r;
    for (let y = r.top + 2; y < r.bottom - 1; y += 2) {
      for (let x = Math.max(r.left, box.left) + 1; x < Math.min(r.right, box.right) - 1; x += 2) {
        const hit = document.elementFromPoint(x, y);
        if (hit && el.contains(hit)) return { x, y };
      }
    }
    return null;
  });
  if (!spot) throw new Error("the element is nowhere shown");
  await page.mouse.click(spot.x, spot.y);
}

describe.each([
  { width: 1000, height: 650 },
  { width: 700, height: 500 },
])("sample strip at $width × $height", (viewport) => {
  // Eight samples, seven pastes and every way of selecting: several times a short test's work.
  it("shows the selected chip after each paste, the add button, a click, a deletion, and reaches every chip with the wheel", async () => {
    const { page, host, errors } = await ui.open("/", { viewport });
    const menus = recordMenus(host);
    await expect.poll(() => page.getByText("数値を入力またはペースト").count()).toBe(1);

    // Seven page-level pastes: the first fills 標本 1, each further one adds a sample and selects it.
    for (let n = 1; n <= 7; n++) {
      expect(await paste(page, "1\t2")).toBe(true);
      await selectedInside(page, `標本 ${n}`);
      if (n > 1) expect((await seen(page)).button).toEqual({ shown: true, inside: true });
    }
    const seven = await seen(page);
    expect(seven.scrollEnd).toBeGreaterThan(0);
    expect(seven.hiddenBar).toBe(true);

    // The add button, reached with the wheel from the start of the strip.
    await wheelUntil(page, -100, atStart);
    expect((await seen(page)).button.inside).toBe(false);
    await wheelUntil(page, 100, (s) => s.button.inside);
    await clickWhereShown(page, strip(page).locator("button"));
    await selectedInside(page, "標本 8");
    expect((await seen(page)).button.shown).toBe(false);

    // Every chip comes fully into view on the way from one end to the other.
    await wheelUntil(page, -100, atStart);
    const reached = new Set<number>();
    await wheelUntil(page, 60, (s) => {
      s.chips.forEach((c, i) => c.inside && reached.add(i));
      return atEnd(s);
    });
    expect([...reached].sort()).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
    expect(await page.evaluate(() => window.scrollX)).toBe(0);

    // A click on a chip cut by the strip's left edge shows it whole.
    await wheelUntil(page, -100, atStart);
    await wheelUntil(page, 20, (s) => {
      const first = s.chips.findIndex((c) => c.inside);
      return first > 1;
    });
    const state = await seen(page);
    const cut = state.chips.findIndex((c) => c.inside) - 1;
    const stripBox = (await strip(page).boundingBox())!;
    expect((await chipAt(page, cut).boundingBox())!.x).toBeLessThan(stripBox.x);
    await clickWhereShown(page, chipAt(page, cut));
    await selectedInside(page, state.chips[cut].label);

    // 標本 8 selected at the far end; deleting 標本 2 at the start moves it, and it comes into view.
    await wheelUntil(page, 100, atEnd);
    await clickWhereShown(page, chipAt(page, 7));
    await selectedInside(page, "標本 8");
    await wheelUntil(page, -100, atStart);
    expect((await seen(page)).chips[7].inside).toBe(false);
    await choose(host, await openMenu(host, menus, chipAt(page, 1)), "標本を削除");
    await expect.poll(async () => (await seen(page)).chips.length).toBe(7);
    await selectedInside(page, "標本 8");
    expect(errors).toEqual([]);
  }, 180_000);
});

type Scrolled = "middle" | "start" | "end";
type WheelInit = { deltaX?: number; deltaY?: number; deltaMode?: number; ctrlKey?: boolean };

/** In the page: scrolls the strip to `from`, sends it one wheel event, and tells what came of it. */
function wheelOnce(el: Element, { init, from }: { init: WheelInit; from: Scrolled }) {
  const end = el.scrollWidth - el.clientWidth;
  el.scrollLeft = from === "start" ? 0 : from === "end" ? end : Math.round(end / 2);
  const before = el.scrollLeft;
  const event = new WheelEvent("wheel", { bubbles: true, cancelable: true, ...init });
  el.dispatchEvent(event);
  return { moved: el.scrollLeft - before, wentOn: !event.defaultPrevented };
}

describe("the strip's wheel", () => {
  // Wheel events of each kind, sent to the strip as the browser would; the strip is scrolled
  // to its middle first so that both directions can move.
  it("moves by pixels, by about a chip per line, not with Ctrl (the page zoom), and lets the wheel go at the ends", async () => {
    const { page } = await ui.open("/", { viewport: { width: 700, height: 500 } });
    await expect.poll(() => page.getByText("数値を入力またはペースト").count()).toBe(1);
    for (let n = 1; n <= 8; n++) expect(await paste(page, "1\t2")).toBe(true);
    await selectedInside(page, "標本 8");
    const turn = (init: WheelInit, from: Scrolled): Promise<{ moved: number; wentOn: boolean }> =>
      strip(page).evaluate(wheelOnce, { init, from });
    expect((await seen(page)).scrollEnd).toBeGreaterThan(200);
    expect(await turn({ deltaY: 30 }, "middle")).toEqual({ moved: 30, wentOn: false });
    expect(await turn({ deltaX: -30, deltaY: 5 }, "middle")).toEqual({ moved: -30, wentOn: false });
    // deltaMode 1: lines.
    expect(await turn({ deltaY: 2, deltaMode: 1 }, "middle")).toEqual({ moved: 80, wentOn: false });
    expect(await turn({ deltaY: 30, ctrlKey: true }, "middle")).toEqual({ moved: 0, wentOn: true });
    expect(await turn({ deltaY: -30 }, "start")).toEqual({ moved: 0, wentOn: true });
    expect(await turn({ deltaY: 30 }, "end")).toEqual({ moved: 0, wentOn: true });
  });
});
