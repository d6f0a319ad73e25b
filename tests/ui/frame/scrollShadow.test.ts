// Scroll shadow flags in Chromium at the top, in the middle and at the bottom, and after a resize.
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";

const ui = useUiSession();

describe("useScrollShadow", () => {
  it("reports content above and below the visible part", async () => {
    const { page } = await ui.openFixture("frame/kit");
    const flags = (id: string) =>
      page.$eval(`#${id}`, (element) => `${element.getAttribute("data-top")}/${element.getAttribute("data-bottom")}`);
    const scrollTo = (id: string, top: number) =>
      page.$eval(`#${id}`, (element, y) => element.scrollTo(0, y), top);

    expect(await flags("scrollFits")).toBe("false/false");
    expect(await flags("scrollLong")).toBe("false/true");
    await scrollTo("scrollLong", 50);
    await expect.poll(() => flags("scrollLong")).toBe("true/true");
    await scrollTo("scrollLong", 200);
    await expect.poll(() => flags("scrollLong")).toBe("true/false");
    await scrollTo("scrollLong", 0);
    await expect.poll(() => flags("scrollLong")).toBe("false/true");

    expect(await flags("scrollGrow")).toBe("false/true");
    await page.click("#scrollGrow-grow");
    await expect.poll(() => flags("scrollGrow")).toBe("false/false");
  });
});
