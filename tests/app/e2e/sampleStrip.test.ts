// The sample strip in the running application with eight samples, at the start size and in a
// small window: the X wheel over the strip scrolls it sideways to every chip, and a sample selected
// by a paste, the add button, a click or a deletion has its chip inside the strip.
import { describe, expect, it } from "vitest";
import type { ElementRef } from "../harness/webdriver";
import { until } from "../harness";
import { haveScriptedHost, haveXclip, sampleStripScript, useUserSession } from "./support";

interface StripSeen {
  scrollLeft: number;
  scrollEnd: number;
  chips: { label: string; active: boolean; inside: boolean }[];
  button: { shown: boolean; inside: boolean };
}

const readStrip = `${sampleStripScript}
  const box = strip.getBoundingClientRect();
  const inside = (e) => { const r = e.getBoundingClientRect(); return r.width > 0 && r.left >= box.left - 0.5 && r.right <= box.right + 0.5; };
  const button = strip.querySelector("button");
  return {
    scrollLeft: strip.scrollLeft,
    scrollEnd: strip.scrollWidth - strip.clientWidth,
    chips: chips.map((c) => ({ label: c.textContent, active: /_active/.test(c.className), inside: inside(c) })),
    button: { shown: !!button, inside: !!button && inside(button) },
  };`;

// A spot of the element that the pointer meets: inside the strip's visible part, under nothing else.
const visibleSpot = `${sampleStripScript}
  const el = arguments[0];
  const r = el.getBoundingClientRect();
  const box = strip.getBoundingClientRect();
  for (let y = r.top + 2; y < r.bottom - 1; y += 2)
    for (let x = Math.max(r.left, box.left) + 1; x < Math.min(r.right, box.right) - 1; x += 2) {
      const hit = document.elementFromPoint(x, y);
      if (hit && el.contains(hit)) return { x: Math.round(x), y: Math.round(y) };
    }
  return null;`;

describe.skipIf(!haveScriptedHost || !haveXclip)("the sample strip in the running application", () => {
  const user = useUserSession();

  const seen = () => user.app.execute<StripSeen>(readStrip);

  const selectedInside = (label: string) =>
    until(
      () =>
        seen().then((s) => {
          const active = s.chips.filter((c) => c.active);
          return active.length === 1 && active[0].label === label && active[0].inside;
        }),
      `${label} selected and inside the strip`,
    );

  async function clickWhereShown(element: ElementRef): Promise<void> {
    const spot = await until(() => user.app.execute<{ x: number; y: number } | null>(visibleSpot, element), "a shown spot of the element");
    user.xdotool("mousemove", "--window", user.windowId, String(spot.x), String(spot.y));
    user.xdotool("click", "1");
  }

  /** Turns the X wheel (button 5 down, 4 up) over the strip until `done` holds. */
  async function wheelUntil(button: "4" | "5", done: (s: StripSeen) => boolean): Promise<StripSeen> {
    const strip = await user.element(`${sampleStripScript}
      return strip;`);
    const { x, y } = await user.centre(strip);
    user.xdotool("mousemove", "--window", user.windowId, String(x), String(y));
    for (let turns = 0; turns < 100; turns++) {
      const before = await seen();
      if (done(before)) return before;
      user.xdotool("click", button);
      await until(
        () => seen().then((after) => after.scrollLeft !== before.scrollLeft || (button === "5" ? after.scrollLeft >= after.scrollEnd - 0.5 : after.scrollLeft <= 0)),
        "the strip to move",
      );
    }
    throw new Error("the wheel never got there");
  }
  const atStart = (s: StripSeen) => s.scrollLeft <= 0;
  const atEnd = (s: StripSeen) => s.scrollLeft >= s.scrollEnd - 0.5;

  async function everyChipReached(count: number): Promise<void> {
    await wheelUntil("4", atStart);
    const reached = new Set<number>();
    await wheelUntil("5", (s) => {
      s.chips.forEach((c, i) => c.inside && reached.add(i));
      return atEnd(s);
    });
    expect([...reached].sort()).toEqual([...Array(count).keys()]);
  }

  async function clickCutChip(): Promise<void> {
    await wheelUntil("4", atStart);
    const state = await wheelUntil("5", (s) => s.chips.findIndex((c) => c.inside) > 1);
    const cut = state.chips.findIndex((c) => c.inside) - 1;
    await clickWhereShown(await user.chipAt(cut));
    await selectedInside(state.chips[cut].label);
  }

  /** Selects the last chip at the far end, goes back to the start and deletes the second chip. */
  async function deleteWhileSelectedOutOfView(): Promise<void> {
    await wheelUntil("5", atEnd);
    const before = await seen();
    const last = before.chips.length - 1;
    await clickWhereShown(await user.chipAt(last));
    await selectedInside(before.chips[last].label);
    await wheelUntil("4", atStart);
    expect((await seen()).chips[last].inside).toBe(false);
    await user.chooseFromContextMenu(await user.chipAt(1), 2);
    await until(() => seen().then((s) => s.chips.length === before.chips.length - 1), "one chip fewer");
    await selectedInside(before.chips[last].label);
  }

  async function addWithButton(label: string): Promise<void> {
    await wheelUntil("4", atStart);
    await wheelUntil("5", (s) => s.button.inside);
    await clickWhereShown(await user.addSampleButton());
    await selectedInside(label);
  }

  it("at 1000 × 650: pastes, the add button, the wheel, a click on a cut chip and a deletion", async () => {
    expect(await user.app.execute<number[]>("return [innerWidth, innerHeight];")).toEqual([1000, 650]);
    for (let n = 1; n <= 7; n++) {
      await user.pasteAtPageLevel(`${n}.5\t2\n`);
      await selectedInside(`標本 ${n}`);
      if (n > 1) expect((await seen()).button).toEqual({ shown: true, inside: true });
    }
    expect((await seen()).scrollEnd).toBeGreaterThan(0);
    await addWithButton("標本 8");
    expect((await seen()).button.shown).toBe(false);
    await everyChipReached(8);
    await clickCutChip();
    await deleteWhileSelectedOutOfView();
    await user.app.screenshot("e2e-sample-strip-1000");
  });

  it("at 700 × 500: the wheel, a click on a cut chip, the add button, a deletion and a paste", async () => {
    await user.session.setWindowRect({ width: 700, height: 500 });
    await until(() => user.app.execute<boolean>("return innerWidth === 700 && innerHeight === 500;"), "the small window");
    // Seven samples are left from before; the add button makes the eighth.
    await everyChipReached(7);
    await clickCutChip();
    await addWithButton("標本 8");
    await everyChipReached(8);
    await deleteWhileSelectedOutOfView();
    // A paste over 標本 1, which has rows, adds a sample at the far end and selects it.
    await wheelUntil("4", atStart);
    await clickWhereShown(await user.chipAt(0));
    await selectedInside("標本 1");
    await user.pasteAtPageLevel("3\t4\n");
    await selectedInside("標本 8");
    expect((await seen()).chips.map((c) => c.active)).toEqual([false, false, false, false, false, false, false, true]);
    await user.app.screenshot("e2e-sample-strip-700");
  });
});
