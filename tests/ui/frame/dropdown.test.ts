// Dropdown in Chromium: the side it opens to follows the viewport half, and focus loss closes it.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";

const ui = useUiSession();
const open = () => ui.openFixture("frame/kit", { viewport: { width: 1000, height: 650 } });
const isOpen = (page: Page, id: string) => page.locator(`#${id}-body`).count().then((n) => n === 1);

describe("Dropdown", () => {
  it.each([
    ["in the upper half opens below its toggle", "upperMenu", "below"],
    ["with its top exactly at the middle opens above", "middleMenu", "above"],
    ["in the lower half opens above", "lowerMenu", "above"],
  ])("%s", async (_name, id, side) => {
    const { page } = await open();
    await page.click(`#${id}-toggle`);
    const dropdown = (await page.locator(`#${id}`).boundingBox())!;
    const body = (await page.locator(`#${id}-body`).boundingBox())!;
    if (side === "below") expect(body.y).toBeCloseTo(dropdown.y + dropdown.height + 8, 0);
    else expect(body.y + body.height).toBeCloseTo(dropdown.y - 8, 0);
    // Centred on the dropdown's left edge (shifted left by half its width).
    expect(body.x + body.width / 2).toBeCloseTo(dropdown.x, 0);
  });

  it("closes on a second toggle click, stays open for clicks inside, closes on clicks and tabs out", async () => {
    const { page } = await open();
    await page.click("#upperMenu-toggle");
    expect(await isOpen(page, "upperMenu")).toBe(true);
    await page.click("#upperMenu-toggle");
    expect(await isOpen(page, "upperMenu")).toBe(false);

    await page.click("#upperMenu-toggle");
    await page.click("#upperMenu-item");
    expect(await isOpen(page, "upperMenu")).toBe(true);
    await page.click("#outside");
    expect(await isOpen(page, "upperMenu")).toBe(false);

    await page.click("#upperMenu-toggle");
    await page.focus("#upperMenu-item");
    await page.keyboard.press("Tab");
    expect(await isOpen(page, "upperMenu")).toBe(false);
  });
});
