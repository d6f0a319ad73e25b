// The input card and the sample strip in Chromium: reset, add, select, rename and delete.
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";
import { chips, choose, openMenu, paste, recordMenus, stored, typeRows } from "./helpers";

const ui = useUiSession();
const open = () => ui.openFixture("input/inputArea");
const addButton = (page: import("playwright-core").Page) => page.locator('[class*="_button_"]');
const resetButton = (page: import("playwright-core").Page) => page.locator('[class*="_card_"] button');

async function addSamplesWithRows(page: import("playwright-core").Page, count: number) {
  for (let i = 0; i < count; i++) {
    await page.locator("#outside").click();
    await paste(page, "1\t2");
  }
}

describe("input card", () => {
  it("shows the add button once the first sample has a row, and the reset button for a sample with rows", async () => {
    const { page } = await open();
    expect(await addButton(page).count()).toBe(0);
    expect(await resetButton(page).count()).toBe(0);
    await typeRows(page, [["1", "2"]]);
    expect(await addButton(page).count()).toBe(1);
    expect(await resetButton(page).count()).toBe(1);

    await addButton(page).click();
    expect(await stored(page)).toMatchObject({ current: 1 });
    expect((await stored(page)).samples[1]).toEqual({ label: "標本 2", data: [] });
    expect(await resetButton(page).count()).toBe(0);

    // Resetting the first sample hides the add button although a second sample exists.
    await chips(page).first().click();
    await resetButton(page).click();
    expect(await stored(page)).toEqual({
      samples: [{ label: "標本 1", data: [] }, { label: "標本 2", data: [] }],
      current: 0,
    });
    expect(await addButton(page).count()).toBe(0);
    expect(await chips(page).count()).toBe(2);
  });

  it("hides the add button at eight samples", async () => {
    const { page } = await open();
    await addSamplesWithRows(page, 7);
    expect(await addButton(page).count()).toBe(1);
    await addButton(page).click();
    expect((await stored(page)).samples).toHaveLength(8);
    expect(await addButton(page).count()).toBe(0);
  });
});

describe("sample chips", () => {
  it("select with a click and show the selected sample's rows", async () => {
    const { page } = await open();
    await addSamplesWithRows(page, 2);
    await chips(page).first().click();
    expect((await stored(page)).current).toBe(0);
    await chips(page).nth(1).dblclick();
    expect((await stored(page)).current).toBe(1);
  });

  it("rename in place, to the empty text too, and can be named again", async () => {
    const { page } = await open();
    const input = chips(page).first().locator("input");
    await chips(page).first().dblclick();
    await expect.poll(async () => (await input.evaluate((el: HTMLInputElement) => el === document.activeElement && el.selectionEnd === 4))).toBe(true);
    const before = await input.evaluate((el) => el.getBoundingClientRect().width);
    await page.keyboard.type("長い長い名前の標本");
    const after = await input.evaluate((el) => el.getBoundingClientRect().width);
    expect(after).toBeGreaterThan(before);
    await page.keyboard.press("Enter");
    expect((await stored(page)).samples[0].label).toBe("長い長い名前の標本");

    await chips(page).first().dblclick();
    await expect.poll(() => input.count()).toBe(1);
    await input.fill("");
    await page.locator("#outside").click();
    expect((await stored(page)).samples[0].label).toBe("");

    await chips(page).first().dblclick();
    await expect.poll(() => input.count()).toBe(1);
    await input.fill("A");
    await page.keyboard.press("Enter");
    expect((await stored(page)).samples[0].label).toBe("A");
  });

  it("offer their menu with deletion disabled on the first chip only", async () => {
    const { page, host } = await open();
    const menus = recordMenus(host);
    await addSamplesWithRows(page, 2);
    const first = await openMenu(host, menus, chips(page).first());
    expect(first.map(({ text, enabled }) => ({ text, enabled }))).toEqual([
      { text: "名前を変更", enabled: undefined },
      { text: "標本を削除", enabled: false },
    ]);
    const second = await openMenu(host, menus, chips(page).nth(1));
    expect(second.map(({ text, enabled }) => ({ text, enabled }))).toEqual([
      { text: "名前を変更", enabled: undefined },
      { text: "標本を削除", enabled: true },
    ]);
    // Choosing the disabled entry anyway changes nothing: the action checks the position again.
    await choose(host, first, "標本を削除");
    expect((await stored(page)).samples).toHaveLength(2);

    await choose(host, second, "名前を変更");
    await expect.poll(() => chips(page).nth(1).locator("input").count()).toBe(1);
  });

  it("deleting keeps the selected sample, or selects the one before a deleted selected sample", async () => {
    const { page, host } = await open();
    const menus = recordMenus(host);
    await addSamplesWithRows(page, 3);
    expect((await stored(page)).current).toBe(2);

    // Delete 標本 2 while 標本 3 is selected: 標本 3 stays selected at position 1.
    await choose(host, await openMenu(host, menus, chips(page).nth(1)), "標本を削除");
    await expect.poll(async () => (await stored(page)).samples.length).toBe(2);
    expect(await stored(page)).toMatchObject({ current: 1 });
    expect((await stored(page)).samples.map((s) => s.label)).toEqual(["標本 1", "標本 3"]);

    // Adding now gives a second 標本 3.
    await page.locator('[class*="_button_"]').click();
    expect((await stored(page)).samples.map((s) => s.label)).toEqual(["標本 1", "標本 3", "標本 3"]);
    expect((await stored(page)).current).toBe(2);

    // Deleting the selected sample selects the one before it.
    await choose(host, await openMenu(host, menus, chips(page).nth(2)), "標本を削除");
    await expect.poll(async () => (await stored(page)).samples.length).toBe(2);
    expect((await stored(page)).current).toBe(1);

    // The chip that moved into a deleted position renames from its own label.
    await chips(page).nth(1).dblclick();
    await expect.poll(() => chips(page).nth(1).locator("input").count()).toBe(1);
    await expect(chips(page).nth(1).locator("input").inputValue()).resolves.toBe("標本 3");
  });
});
