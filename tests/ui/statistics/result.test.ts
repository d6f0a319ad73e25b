// The result card on the real page in Chromium: description text, table, copy, settings and the empty state.
import { describe, expect, it } from "vitest";
import { useUiSession } from "../rig";
import {
  blur,
  outputArea,
  outputText,
  readClipboard,
  tableCells,
  typeRows,
  workedExample,
  workedExampleText,
} from "./helpers";

const ui = useUiSession();

async function openPage(viewport?: { width: number; height: number }) {
  const opened = await ui.open("/", { viewport });
  await opened.page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin: ui.origin });
  return opened;
}

describe("description text and table", () => {
  it("typed rows produce the description text, with missing values as badges", async () => {
    const { page, errors } = await openPage();
    await typeRows(page, workedExample.slice(0, 2));
    await expect.poll(async () => (await outputText(page).textContent())?.startsWith("10–12") ?? false).toBe(true);
    expect(await outputText(page).textContent()).toBe(
      "10–12 × 5–6 μm, (n = 2, mean length = 11 ± #!, mean width = 5.5 ± #!, Q = 2, mean Q = 2 ± #!)",
    );
    expect(await outputText(page).locator('[class*="error"]').count()).toBe(3);
    await typeRows(page, workedExample.slice(2), 2);
    await expect.poll(() => outputText(page).textContent()).toBe(workedExampleText);
    expect(errors).toEqual([]);
  });

  it("the table view shows the 17 rows of the selected sample", async () => {
    const { page } = await openPage();
    await typeRows(page, workedExample);
    await page.getByRole("button", { name: "表で見る" }).click();
    const cells = await tableCells(page);
    expect(cells).toHaveLength(18);
    expect(cells[0]).toEqual(["", "長さ", "幅", "Q値"]);
    expect(cells[1]).toEqual(["MIN", "10", "5", "2"]);
    expect(cells[8]).toEqual(["変動係数", "15.8%", "12.6%", "3.7%"]);
    expect(cells[9]).toEqual(["MEAN-SD", "10.3", "5.2", "2"]);
    expect(cells[17]).toEqual(["相関係数", "1", " ", " "]);
  });
});

describe("copy", () => {
  it("writes the text of the current view and the tooltip confirms", async () => {
    const { page } = await openPage();
    await typeRows(page, workedExample);
    const copy = page.getByRole("button", { name: "コピー" });
    await copy.click();
    await expect.poll(() => page.getByText("コピーしました!").count()).toBe(1);
    expect(await readClipboard(page)).toBe(workedExampleText);

    await page.getByRole("button", { name: "表で見る" }).click();
    await copy.click();
    await expect.poll(async () => (await readClipboard(page)).startsWith("\t長さ")).toBe(true);
    const lines = (await readClipboard(page)).split("\n");
    expect(lines).toHaveLength(19);
    expect(lines[8]).toBe("変動係数\t15.8%\t12.6%\t3.7%");
    expect(lines[18]).toBe("相関係数\t1\t \t ");
  });

  it("copies missing values as # in the text", async () => {
    const { page } = await openPage();
    await typeRows(page, [["10", "5"]]);
    await page.getByRole("button", { name: "コピー" }).click();
    await expect.poll(async () => (await readClipboard(page)).startsWith("10 × 5")).toBe(true);
    expect(await readClipboard(page)).toBe(
      "10 × 5 μm, (n = 1, mean length = 10 ± #, mean width = 5 ± #, Q = 2, mean Q = 2 ± #)",
    );
  });
});

describe("selected sample", () => {
  it("dims for an empty selected sample while others hold data, and the copy follows the selection", async () => {
    const { page } = await openPage();
    await typeRows(page, workedExample);
    const opacity = () => outputArea(page).evaluate((el) => getComputedStyle(el).opacity);
    await page.locator('[class*="samples"] > * button').last().click();
    await expect.poll(() => page.getByText("標本 2", { exact: true }).count()).toBe(1);
    expect(await opacity()).toBe("0.4");
    await typeRows(page, [
      ["10", "5"],
      ["12", "6"],
    ]);
    await expect.poll(() => opacity()).toBe("1");

    await page.getByRole("button", { name: "表で見る" }).click();
    const copy = page.getByRole("button", { name: "コピー" });
    await copy.click();
    await expect.poll(() => readClipboard(page)).toContain("平均値\t11\t5.5\t2");
    await page.getByText("標本 1", { exact: true }).click();
    await copy.click();
    await expect.poll(() => readClipboard(page)).toContain("平均値\t12.2\t5.9\t2.1");
  });
});

describe("empty state", () => {
  it("dims the output area and ignores clicks while the selected sample is empty", async () => {
    const { page } = await openPage();
    const area = outputArea(page);
    expect(await area.evaluate((el) => getComputedStyle(el).opacity)).toBe("0.4");
    expect(await area.evaluate((el) => getComputedStyle(el).pointerEvents)).toBe("none");
    await page.getByText("数値を入力またはペースト").click();
    await blur(page);
    // One row with both cells empty still counts as empty.
    expect(await area.evaluate((el) => getComputedStyle(el).opacity)).toBe("0.4");
    await typeRows(page, [["10", ""]]);
    await expect.poll(() => area.evaluate((el) => getComputedStyle(el).opacity)).toBe("1");
    expect(await area.evaluate((el) => getComputedStyle(el).pointerEvents)).toBe("auto");
  });
});

describe("settings", () => {
  it("change the description text live", async () => {
    const { page } = await openPage();
    await typeRows(page, workedExample);
    await expect.poll(() => outputText(page).textContent()).toBe(workedExampleText);

    await page.getByRole("button", { name: "seL", exact: true }).click();
    await expect.poll(() => outputText(page).textContent()).toBe(`${workedExampleText}, (seL = 0.9)`);
    await page.getByRole("button", { name: "seL", exact: true }).click();

    await page.getByRole("button", { name: "数値と単位" }).click();
    await page.getByRole("button", { name: "mm", exact: true }).click();
    await expect.poll(() => outputText(page).textContent()).toBe(workedExampleText.replace("μm", "mm"));

    const field = page.getByRole("spinbutton");
    expect(await field.inputValue()).toBe("2");
    await field.fill("1");
    await expect.poll(async () => (await outputText(page).textContent())?.startsWith("10–14(–15) × 5–7 mm") ?? false).toBe(true);
    // Left, so that the entries below begin from 1.
    await blur(page);
    for (const rejected of ["", "0", "5"]) {
      await field.fill(rejected);
      expect(await outputText(page).textContent()).toContain("mean length = 12 ± 2");
    }
    await blur(page);
    expect(await field.inputValue()).toBe("1");
  });

  it("applies the length-only preset to a sample that receives lengths only", async () => {
    const { page } = await openPage();
    await typeRows(page, [["10", ""], ["12", ""], ["11", ""]]);
    await expect.poll(() => outputText(page).textContent()).toBe("10–12 μm, (n = 3, mean length = 11 ± 1)");
    const active = await page
      .getByTestId("setting")
      .locator("button[aria-pressed=true]")
      .allTextContents();
    expect(active).toEqual(["長さ", "n", "mean length"]);
  });

  it("follows the selected sample's shape between two samples of one count", async () => {
    const { page } = await openPage();
    const active = () => page.getByTestId("setting").locator("button[aria-pressed=true]").allTextContents();
    const bothColumns = ["長さ", "幅", "n", "mean length", "mean width", "Q値", "mean Q"];
    const widthsOnly = ["幅", "n", "mean width"];
    await typeRows(page, workedExample.slice(0, 3));
    await expect.poll(active).toEqual(bothColumns);
    await page.locator('[class*="samples"] > * button').last().click();
    await expect.poll(() => page.getByText("標本 2", { exact: true }).count()).toBe(1);
    await typeRows(page, [["", "5"], ["", "6"], ["", "5.5"]]);
    await expect.poll(active).toEqual(widthsOnly);
    // Same count, other columns: each selection brings its own preset.
    await page.getByText("標本 1", { exact: true }).click();
    await expect.poll(active).toEqual(bothColumns);
    await page.getByText("標本 2", { exact: true }).click();
    await expect.poll(active).toEqual(widthsOnly);
  });

  it("returns every switch to the preset when the count of valid rows changes", async () => {
    const { page } = await openPage();
    await typeRows(page, workedExample.slice(0, 3));
    const seL = page.getByRole("button", { name: "seL", exact: true });
    await seL.click();
    expect(await seL.getAttribute("aria-pressed")).toBe("true");
    // An empty row is not valid and changes nothing.
    await page.getByText("行を追加").click();
    await blur(page);
    expect(await seL.getAttribute("aria-pressed")).toBe("true");
    await typeRows(page, [["13", "6.1"]], 3);
    await expect.poll(() => seL.getAttribute("aria-pressed")).toBe("false");
    expect(await outputText(page).textContent()).not.toContain("seL");
  });
});

describe("settings placement", () => {
  it.each<[number, boolean]>([
    [547, true],
    [548, false],
  ])("at %d px height the 設定 button shows: %s", async (height, shown) => {
    const { page } = await openPage({ width: 1000, height });
    const button = page.getByRole("button", { name: "設定" });
    expect(await button.isVisible()).toBe(shown);
    expect(await page.getByTestId("setting").count()).toBe(shown ? 0 : 1);
  });

  it("falls back from view setting to text when the window grows to 548 px", async () => {
    const { page } = await openPage({ width: 1000, height: 500 });
    await typeRows(page, workedExample);
    await page.getByRole("button", { name: "設定" }).click();
    expect(await page.getByTestId("setting").count()).toBe(1);
    expect(await outputText(page).count()).toBe(0);
    await page.setViewportSize({ width: 1000, height: 600 });
    await expect.poll(() => outputText(page).count()).toBe(1);
    expect(await page.getByTestId("setting").count()).toBe(1);
  });
});
