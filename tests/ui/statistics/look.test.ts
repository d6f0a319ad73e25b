// Screenshots of the page with rows typed, for a person to look at (artifacts/ui/statistics-*.png).
import { describe, expect, it } from "vitest";
import { screenshotBothSchemes, useUiSession } from "../rig";
import { outputText, typeRows, workedExample } from "./helpers";

const ui = useUiSession();

describe("look", () => {
  it.each<[string, { width: number; height: number }]>([
    ["initial-size", { width: 1000, height: 650 }],
    ["smallest", { width: 600, height: 400 }],
  ])("%s", async (name, viewport) => {
    const { page, errors } = await ui.openFixture("statistics/page", { viewport });
    await typeRows(page, [...workedExample, ["", ""]]);
    expect(await outputText(page).count()).toBe(1);
    await screenshotBothSchemes(page, `statistics-${name}-text`);
    if (name === "smallest") {
      // The long text overflows the low card: the bottom fade shows.
      const fade = outputText(page).locator("xpath=..").locator('[class*="bottom"][class*="show"]');
      expect(await fade.count()).toBe(1);
    }
    await page.getByRole("button", { name: "表で見る" }).click();
    await screenshotBothSchemes(page, `statistics-${name}-table`);
    expect(errors).toEqual([]);
  });
});
