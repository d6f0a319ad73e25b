// The three charts in their cards and in the dialog, against the fake host.
import { describe, expect, it } from "vitest";
import { screenshotBothSchemes, useUiSession } from "../rig";
import { setSamples, threeSamples } from "./helpers";

const ui = useUiSession();

describe("chart cards", () => {
  it("draws every sample of the three charts in its colour", async () => {
    const { page, errors } = await ui.openFixture("charts/charts");
    await setSamples(page, threeSamples);
    await page.waitForSelector("[data-testid=charts-column] svg[role=img]");
    await page.waitForTimeout(200);
    await screenshotBothSchemes(page, "charts-cards");
    expect(errors).toEqual([]);
  });
});
