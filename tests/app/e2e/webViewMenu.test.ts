// The web view's own context menu in the running application: right-clicks on text show no
// browser menu, a field keeps only its editing entries, and choosing any entry there is offered
// leaves the page and its data where they were.
import { beforeAll, describe, expect, it } from "vitest";
import type { ElementRef } from "../harness/webdriver";
import { until } from "../harness";
import { haveScriptedHost, haveXclip, useUserSession } from "./support";

const rows = "10\t5\n12\t6\n11\t5.5\n13\t6.1\n15\t7\n";

describe.skipIf(!haveScriptedHost || !haveXclip)("the web view's own context menu", () => {
  const user = useUserSession();

  beforeAll(async () => {
    await user.pasteAtPageLevel(rows);
    await user.waitForNotification("5行のデータを読み込みました");
    await user.app.execute("window.__kept = 'the same page';");
  });

  const lengths = async () => (await user.rowValues()).map(([length]) => length);

  /** Right-clicks the element; answers the menu's new windows, or none when the host showed no menu. */
  async function rightClick(element: ElementRef): Promise<string[]> {
    const before = user.visibleWindows();
    const decided = user.webViewMenus().length;
    await user.pointerClick(element, 3);
    const decision = await until(() => user.webViewMenus()[decided], "the host's decision on the web view's menu");
    if (!decision.shown) {
      expect(user.visibleWindows().filter((id) => !before.includes(id))).toEqual([]);
      return [];
    }
    return until(() => {
      const opened = user.visibleWindows().filter((id) => !before.includes(id));
      return opened.length > 0 && opened;
    }, "the menu's window");
  }

  async function expectPageKept(): Promise<void> {
    expect(await user.session.url()).toBe("tolvane://localhost/index.html");
    expect(await user.app.execute("return window.__kept ?? null;")).toBe("the same page");
    expect(await lengths()).toEqual(["10", "12", "11", "13", "15"]);
  }

  /**
   * Right-clicks what `find` returns and chooses the menu's first entry, then its second, and so
   * on up to `entries`; answers how often a menu opened. The page must keep everything after each.
   */
  async function chooseEveryEntry(find: string, entries: number): Promise<number> {
    let shown = 0;
    for (let position = 1; position <= entries; position++) {
      const menu = await rightClick(await user.element(find));
      if (menu.length > 0) {
        shown++;
        // Keyboard navigation skips greyed entries and wraps, so every entry is reached.
        user.key(...Array.from({ length: position }, () => "Down"), "Return", "Escape", "Escape");
        await until(() => !user.visibleWindows().some((id) => menu.includes(id)), "the menu to close");
      }
      await expectPageKept();
    }
    return shown;
  }

  it("shows no menu on the description text, whatever is chosen", async () => {
    const before = await user.outputText();
    expect(before).toContain("n = 5");
    expect(await chooseEveryEntry("return document.querySelector('[data-testid=output-text]');", 6)).toBe(0);
    expect(await user.outputText()).toBe(before);
    await user.app.screenshot("web-view-menu-after-text");
  });

  it("shows no menu on a card title or a table cell either", async () => {
    expect(await chooseEveryEntry("return [...document.querySelectorAll('h2')].find((h) => h.textContent === '計測データ') ?? null;", 2)).toBe(0);
    await user.click(await user.element("return document.querySelector('button[aria-label=表で見る]');"));
    expect(await chooseEveryEntry("const row = [...document.querySelectorAll('div, tr')].find((r) => r.children.length === 4 && r.children[0].textContent === 'MAX'); return row ? row.children[1] : null;", 2)).toBe(0);
  });

  it("keeps the editing menu of a field, and none of its entries leaves the page", async () => {
    // A tall enough window shows the settings below the result; a lower one behind their button.
    const settingsShown = await user.app.execute<boolean>(
      "return [...document.querySelectorAll('button')].some((b) => b.textContent === '数値と単位' && b.getBoundingClientRect().width > 0);",
    );
    if (!settingsShown) await user.click(await user.element("return document.querySelector('button[aria-label=設定]');"));
    await user.click(await user.byText("button", "数値と単位"));
    expect(await chooseEveryEntry("return document.querySelector('input[aria-label=丸める位]');", 8)).toBe(8);
  });
});
