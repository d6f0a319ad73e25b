// Rows typed on the X keyboard into the running application: they are stored when a field loses
// the focus, the statistics describe them, they come back after switching samples, and the row's
// native context menu deletes one.
import { describe, expect, it } from "vitest";
import { until } from "../harness";
import { haveScriptedHost, haveXclip, useUserSession } from "./support";

const workedExampleText =
  "(10–)10.3–14.1(–15) × (5–)5.2–6.7(–7) μm, (n = 5, mean length = 12.2 ± 1.9, mean width = 5.9 ± 0.7, Q = 2–2.1, mean Q = 2.1 ± 0.1)";

describe.skipIf(!haveScriptedHost || !haveXclip)("typing rows in the running application", () => {
  const user = useUserSession();

  it("rows typed with Tab and Enter are stored on blur and described as the worked example", async () => {
    await user.pointerClick(await user.byText("div", "数値を入力またはペースト"));
    await until(
      () => user.app.execute<boolean>("return document.activeElement?.getAttribute('data-column') === 'length';"),
      "the first row's length field",
    );
    const rows = [["10", "5"], ["12", "6"], ["11", "5.5"], ["13", "6.1"], ["15", "7"]];
    rows.forEach(([length, width], i) => {
      user.type(length);
      user.key("Tab");
      user.type(width);
      // Enter in the last row adds the next one; the last typed row is left by a click elsewhere.
      if (i < rows.length - 1) user.key("Return");
    });
    await until(() => user.rowValues().then((v) => v.length === 5 && v[4][1] === "7"), "the typed rows");
    // The live Q follows the keystrokes before anything is stored.
    expect(await user.app.execute<string[]>("return [...document.querySelectorAll('[data-row] [class*=_q]')].map((q) => q.textContent);")).toEqual([
      "2",
      "2",
      "2",
      "2.13",
      "2.14",
    ]);
    await user.clickNeutral();
    expect(await until(() => user.outputText().then((t) => t.includes("n = 5") && t), "the description text")).toBe(workedExampleText);
  });

  it("the typed rows come back after switching to a new sample and back", async () => {
    await user.pointerClick(await user.addSampleButton());
    await until(() => user.rowValues().then((v) => v.length === 0), "the new, empty sample");
    await user.pointerClick(await user.chip("標本 1"));
    expect(await until(() => user.rowValues().then((v) => v.length === 5 && v), "the first sample's rows")).toEqual([
      ["10", "5"],
      ["12", "6"],
      ["11", "5.5"],
      ["13", "6.1"],
      ["15", "7"],
    ]);
    expect(await user.outputText()).toBe(workedExampleText);
  });

  it("the row menu's 行を削除 deletes that row and the statistics follow", async () => {
    await user.clickNeutral();
    await user.chooseFromContextMenu(await user.element("return document.querySelector('[data-row-index=\"2\"]');"), 1);
    expect(await until(() => user.rowValues().then((v) => v.length === 4 && v), "four rows")).toEqual([
      ["10", "5"],
      ["12", "6"],
      ["13", "6.1"],
      ["15", "7"],
    ]);
    expect(await until(() => user.outputText().then((t) => t.includes("n = 4") && t), "the text of four rows")).toContain("mean length = 12.5");
    await user.app.screenshot("e2e-typed-rows");
  });

  it("a column pasted with Ctrl+V into a width field replaces the widths below it and survives the blur", async () => {
    await user.setClipboard("6.5\n7.5");
    await user.pointerClick(await user.element("return document.querySelector('[data-row=\"1\"] input[data-column=width]');"));
    user.key("ctrl+v");
    await user.waitForNotification("2行のデータを読み込みました");
    expect(await until(() => user.rowValues().then((v) => v[2]?.[1] === "7.5" && v), "the pasted widths")).toEqual([
      ["10", "5"],
      ["12", "6.5"],
      ["13", "7.5"],
      ["15", "7"],
    ]);
    // The focus moves to the width field of the last pasted row.
    expect(
      await user.app.execute<string | null>(
        "const a = document.activeElement; return a?.closest('[data-row]')?.getAttribute('data-row') + ':' + a?.getAttribute('data-column');",
      ),
    ).toBe("2:width");
    await user.clickNeutral();
    expect(await until(() => user.outputText().then((t) => t.includes("mean width = 6.5") && t), "the text of the pasted widths")).toContain(
      "mean width = 6.5 ± 1.1",
    );
    expect((await user.rowValues())[1]).toEqual(["12", "6.5"]);
  });
});
