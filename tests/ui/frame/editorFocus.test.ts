// The two in-place editors, the sample chip's rename field and the chart title, take the focus
// with their whole text selected as soon as they show, on a page whose clock stands still: no
// wait of the page may stand between the field appearing and the user's first key.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { holdClock, useUiSession } from "../rig";
import type { FakeHost } from "../rig";
import { setSamples, storedTitles, threeSamples } from "../charts/helpers";
import { chips, choose, openMenu, recordMenus, stored } from "../input/helpers";

const ui = useUiSession();

const heldClock = { beforeLoad: (page: Page) => page.clock.install({ time: 0 }) };

/** Whether the page's focused element is an input holding `text`, all of it selected. */
const focusedWithAllSelected = (page: Page, text: string) =>
  page.evaluate((expected) => {
    const field = document.activeElement;
    return (
      field instanceof HTMLInputElement &&
      field.value === expected &&
      field.selectionStart === 0 &&
      field.selectionEnd === expected.length
    );
  }, text);

describe("the rename field of a sample chip", () => {
  const starts: [string, (page: Page, host: FakeHost) => Promise<void>][] = [
    ["a double-click", (page) => chips(page).first().dblclick()],
    [
      "the native menu's 名前を変更",
      async (page, host) => {
        const menus = recordMenus(host);
        await choose(host, await openMenu(host, menus, chips(page).first()), "名前を変更");
      },
    ],
  ];

  it.each(starts)("has the focus with its text selected as soon as it shows, from %s", async (_name, start) => {
    const { page, host } = await ui.openFixture("input/inputArea", heldClock);
    await holdClock(page);
    await start(page, host);
    await chips(page).first().locator("input").waitFor();
    expect(await focusedWithAllSelected(page, "標本 1")).toBe(true);
    await page.keyboard.type("胞子");
    await page.keyboard.press("Enter");
    expect((await stored(page)).samples[0].label).toBe("胞子");
  });
});

describe("the chart title editor", () => {
  it("has the focus with its text selected as soon as it shows, from the pencil", async () => {
    const { page } = await ui.openFixture("charts/charts", heldClock);
    await holdClock(page);
    await setSamples(page, threeSamples);
    await page.click("button[data-chart=scatter]");
    await page.locator("#modal-root h2 button").click();
    await page.locator("#modal-root h2 input").waitFor();
    expect(await focusedWithAllSelected(page, "傾向を見る")).toBe(true);
    await page.keyboard.type("長さと幅");
    await page.keyboard.press("Enter");
    expect((await storedTitles(page)).scatter).toBe("長さと幅");
  });
});
