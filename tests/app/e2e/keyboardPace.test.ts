// Keys as fast as a person types them, in the running application: a sample renamed from its
// native menu again and again has the focus in its field every time, and forty rows typed with
// Tab and Return at 40 ms a key are stored exactly. The window system queues keys that come
// faster than the page handles them; each must still reach the field it was meant for.
import { describe, expect, it } from "vitest";
import { until } from "../harness";
import { haveScriptedHost, haveXclip, sampleStripScript, useUserSession } from "./support";

const renameField = `${sampleStripScript}
  return chips[0]?.querySelector("input") ?? null;`;

/** X key names for a typed number. */
const keysOf = (text: string) => [...text].map((c) => (c === "." ? "period" : c));

describe.skipIf(!haveScriptedHost || !haveXclip)("keys at a person's pace in the running application", () => {
  const user = useUserSession();

  it("a chip renamed from its native menu twenty times has the focus and its whole text selected every time", async () => {
    for (let round = 1; round <= 20; round++) {
      const before = (await user.chips())[0].label;
      expect(await user.chooseFromContextMenu(await user.chipAt(0), 1)).toBe("名前を変更");
      await user.element(renameField);
      const seen = await user.app.execute<{ focused: boolean; start: number; end: number; value: string }>(
        `${renameField.replace("return chips[0]", "const field = chips[0]")}
         return { focused: document.activeElement === field, start: field.selectionStart, end: field.selectionEnd, value: field.value };`,
      );
      expect(seen, `round ${round}`).toEqual({ focused: true, start: 0, end: before.length, value: before });
      // Typing replaces the selected text; Return confirms.
      user.key(...keysOf(String(round)), "Return");
      await until(() => user.chips().then((chips) => chips[0].label === String(round)), `the name ${round}`);
    }
  });

  it("forty rows typed with Tab and Return at 40 ms a key are stored exactly", async () => {
    await user.pointerClick(await user.byText("div", "数値を入力またはペースト"));
    await until(
      () => user.app.execute<boolean>("return document.activeElement?.getAttribute('data-column') === 'length';"),
      "the first row's length field",
    );
    const rows: [string, string][] = Array.from({ length: 40 }, (_, i) => [`${10 + (i % 7)}.${i % 10}`, `${5 + (i % 3)}.${(i * 7) % 10}`]);
    // One run of keys, 40 ms apart, without waiting for the page between them.
    const keys = rows.flatMap(([length, width], i) => [...keysOf(length), "Tab", ...keysOf(width), ...(i < rows.length - 1 ? ["Return"] : [])]);
    user.xdotool("key", "--delay", "40", ...keys);
    // The page takes the keys as fast as it can; on a busy machine that may be long after the last one went.
    await until(() => user.rowValues().then((values) => values.length === 40 && values[39][1] === rows[39][1]), "the fortieth row", 200_000);
    await user.clickNeutral();
    expect(await until(() => user.outputText().then((text) => text.includes("n = 40") && text), "the text of forty rows")).toContain("n = 40,");
    expect(await user.rowValues()).toEqual(rows);
  }, 280_000);
});
