// The input panel on the exported page itself, beside the output area.
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";
import { choose, lengthField, openMenu, recordMenus, widthField } from "./helpers";

const ui = useUiSession();
const lengths = (page: import("playwright-core").Page) =>
  page.locator('input[data-column="length"]').evaluateAll((fields) => fields.map((f) => (f as HTMLInputElement).value));

describe("input panel on the page", () => {
  it("shows one empty sample at start, keeps typed rows after a blur and deletes a row from its menu", async () => {
    const { page, host, errors } = await ui.open("/");
    const menus = recordMenus(host);
    await expect.poll(() => page.getByText("数値を入力またはペースト").count()).toBe(1);
    await expect(page.getByText("標本 1", { exact: true }).count()).resolves.toBe(1);

    await page.getByText("数値を入力またはペースト").click();
    await page.keyboard.type("10");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.type("5");
    await page.keyboard.press("Enter");
    await expect.poll(() => lengthField(page, 1).count()).toBe(1);
    await page.keyboard.type("12");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.type("6");
    await page.getByText("計測データ").click();
    // Rows kept after the blur, and the output area (no longer dimmed) counts both.
    expect(await lengths(page)).toEqual(["10", "12"]);
    await expect(widthField(page, 1).inputValue()).resolves.toBe("6");
    await expect.poll(() => page.getByText(/n = 2/).count()).toBeGreaterThan(0);

    const items = await openMenu(host, menus, page.locator("[data-row-index='0']"));
    expect(items.map((item) => item.text)).toEqual(["行を削除"]);
    await choose(host, items, "行を削除");
    await expect.poll(async () => (await lengths(page)).length).toBe(1);
    expect(await lengths(page)).toEqual(["12"]);
    expect(errors).toEqual([]);
  });
});
