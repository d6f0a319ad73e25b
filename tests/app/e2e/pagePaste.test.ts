// Page-level pastes in the running application, with the X clipboard and Ctrl+V: values far beyond
// any measurement leave the page answering, and the same paste twice gives a second sample
// instead of overwriting the first, and sorted lengths stay lengths.
import { describe, expect, it } from "vitest";
import { until } from "../harness";
import { haveScriptedHost, haveXclip, useUserSession } from "./support";

// The import reads digits and points only, so 1e300 is written out.
const huge = `1${"0".repeat(300)}`;
const fiftyPairs = Array.from({ length: 50 }, (_, i) => `${(10 + i / 10).toFixed(1)}\t${(5 + i / 100).toFixed(2)}`).join("\n");

describe.skipIf(!haveScriptedHost || !haveXclip)("page-level paste in the running application", () => {
  const user = useUserSession();

  it("rows of 1e300 leave the page answering, with their statistics and charts", async () => {
    await user.pasteAtPageLevel(`${huge}\t5\n${huge}\t5\n${huge}\t5\n`);
    await user.waitForNotification("3行のデータを読み込みました");
    expect(await until(() => user.outputText().then((t) => t.includes("n = 3") && t), "the description text")).toContain("1e+300");
    // The charts are drawn and the page still takes input: typing into a new row shows its Q.
    await until(() => user.app.execute<boolean>("return document.querySelectorAll('[data-testid=charts-column] svg[role=img]').length > 0;"), "the charts");
    await user.pointerClick(await user.byText("div", "行を追加"));
    await until(() => user.focusedColumn().then((c) => c === "length"), "the focus in the new row");
    user.type("10\t4");
    expect(
      await until(
        () => user.app.execute<string>("return document.querySelector('[data-row=\"3\"]')?.lastElementChild?.textContent ?? '';").then((q) => q === "2.5" && q),
        "the live Q of the typed row",
      ),
    ).toBe("2.5");
    await user.app.screenshot("e2e-page-paste-huge");
  });

  it("the same Ctrl+V twice fills the empty sample, then adds 標本 2 and leaves 標本 1 as it was", async () => {
    await user.clickNeutral();
    if ((await user.rowCount()) > 0) {
      // The input card's only header button: データをリセット.
      await user.pointerClick(
        await user.element("return [...document.querySelectorAll('h2')].find((h) => h.textContent === '計測データ')?.parentElement.querySelector('button') ?? null;"),
      );
      await until(() => user.rowCount().then((n) => n === 0), "the emptied sample");
    }

    await user.pasteAtPageLevel(fiftyPairs);
    await user.waitForNotification("50行のデータを読み込みました");
    await until(() => user.rowCount().then((n) => n === 50), "fifty rows");
    expect(await user.focusedColumn()).toBeNull();
    const firstText = await until(() => user.outputText().then((t) => t.includes("n = 50") && t), "the first sample's text");

    // Again, without touching anything in between.
    user.key("ctrl+v");
    expect(await until(() => user.chips().then((c) => c.length === 2 && c), "the second chip")).toEqual([
      { label: "標本 1", active: false },
      { label: "標本 2", active: true },
    ]);
    await until(() => user.rowCount().then((n) => n === 50), "the second sample's fifty rows");
    expect(await user.focusedColumn()).toBeNull();
    expect(await until(() => user.outputText().then((t) => t.includes("n = 50") && t), "the second sample's text")).toBe(firstText);

    await user.pointerClick(await user.chip("標本 1"));
    await until(() => user.chips().then((c) => c[0].active), "標本 1 selected");
    expect(await user.rowCount()).toBe(50);
    expect(await until(() => user.outputText().then((t) => t === firstText && t), "the first sample's text again")).toBe(firstText);
    await user.app.screenshot("e2e-page-paste-twice");
  });

  it("sorted lengths whose whole parts count up are kept as lengths, not dropped as row numbers", async () => {
    const samplesBefore = (await user.chips()).length;
    await user.pasteAtPageLevel("8.2\t4.1\n9.5\t4.6\n10.1\t5.0\n");
    await user.waitForNotification("3行のデータを読み込みました");
    await until(() => user.chips().then((c) => c.length === samplesBefore + 1 && c[samplesBefore].active), "the new sample, selected");
    expect(await until(() => user.rowValues().then((rows) => rows.length === 3 && rows), "the pasted rows")).toEqual([
      ["8.2", "4.1"],
      ["9.5", "4.6"],
      ["10.1", "5.0"],
    ]);
    expect(await until(() => user.outputText().then((t) => t.includes("n = 3") && t), "the new sample's text")).toContain("mean length = 9.3");
  });
});
