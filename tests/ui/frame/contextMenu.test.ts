// useContextMenu in Chromium against the fake host: the native menu's arguments, the popup of the
// latest menu and entries that act on the latest render's state.
import { describe, expect, it } from "vitest";
import { isChannelRef, pageSettled, useUiSession, type HostCall } from "../rig";

const ui = useUiSession();

type MenuItemRecord = { text: string; enabled?: boolean; handler: { __channel__: number } };
const itemsOf = (call: HostCall) => (call.args.options as { items: MenuItemRecord[] }).items;
const ridOf = (built: HostCall) => (built.answer as [number, string])[0];

describe("useContextMenu", () => {
  it("builds the native menu from the items, with a channel per entry and one for the menu", async () => {
    const { host } = await ui.openFixture("frame/kit");
    const built = await host.waitForCall("plugin:menu|new");
    expect(built.args.kind).toBe("Menu");
    expect(isChannelRef(built.args.handler)).toBe(true);
    const items = itemsOf(built);
    expect(items.map((item) => Object.keys(item))).toEqual([["text", "handler"], ["text", "enabled", "handler"]]);
    expect(items.map(({ text, enabled }) => [text, enabled])).toEqual([["行を削除", undefined], ["標本を削除", false]]);
    expect(new Set([...items.map((item) => item.handler.__channel__), (built.args.handler as { __channel__: number }).__channel__]).size).toBe(3);
  });

  it("pops up the latest menu at the pointer, and its entries act on the latest state", async () => {
    const { page, host } = await ui.openFixture("frame/kit");
    const defaultPrevented = page.evaluate(
      () => new Promise<boolean>((done) => addEventListener("contextmenu", (e) => setTimeout(() => done(e.defaultPrevented)), { once: true })),
    );
    await page.click("#menuCount");
    await page.click("#menuCount");
    await page.click("#menuTarget", { button: "right" });
    expect(await defaultPrevented).toBe(true);
    const popup = await host.waitForCall("plugin:menu|popup");
    const built = host.callsOf("plugin:menu|new");
    // Same texts, so no rebuild: the first menu is the latest.
    expect(built).toHaveLength(1);
    expect(popup.args).toEqual({ rid: ridOf(built[0]), kind: "Menu", window: null, at: null });

    await host.send(itemsOf(built[0])[0].handler, { id: "1" });
    await expect.poll(() => page.textContent("#menuRan")).toBe("行を削除 2");
  });

  it("builds the menu anew when a text changes, pops up the new one and releases the old one", async () => {
    const { page, host } = await ui.openFixture("frame/kit");
    const first = await host.waitForCall("plugin:menu|new");
    await page.click("#menuRename");
    const second = await host.waitForCall("plugin:menu|new", (call) => itemsOf(call)[0].text === "名前を変更");
    await page.click("#menuTarget", { button: "right" });
    const popup = await host.waitForCall("plugin:menu|popup");
    expect(popup.args.rid).toBe(ridOf(second));
    const released = await host.waitForCall("plugin:resources|close");
    expect(released.args).toEqual({ rid: ridOf(first) });
    await host.send(itemsOf(second)[0].handler, {});
    await expect.poll(() => page.textContent("#menuRan")).toBe("名前を変更 0");
  });

  it("builds the menu anew when the page comes back from the back-forward cache, and pops up that one", async () => {
    const { page, host } = await ui.openFixture("frame/kit");
    const first = await host.waitForCall("plugin:menu|new");
    await page.evaluate(() => {
      dispatchEvent(new PageTransitionEvent("pageshow", { persisted: false }));
      dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true }));
    });
    const second = await host.waitForCall("plugin:menu|new", (call) => call !== first);
    await page.click("#menuTarget", { button: "right" });
    const popup = await host.waitForCall("plugin:menu|popup");
    expect(popup.args.rid).toBe(ridOf(second));
    expect(host.callsOf("plugin:menu|new")).toHaveLength(2);
    await host.send(itemsOf(second)[0].handler, {});
    await expect.poll(() => page.textContent("#menuRan")).toBe("行を削除 0");
    // The channels of the menu built before are closed: only the new menu's entry acts.
    await page.click("#menuCount");
    await host.send(itemsOf(first)[0].handler, {});
    await pageSettled(page);
    expect(await page.textContent("#menuRan")).toBe("行を削除 0");
    await host.send(itemsOf(second)[0].handler, {});
    await expect.poll(() => page.textContent("#menuRan")).toBe("行を削除 1");
  });

  it("shows no menu when the host cannot build it, and still suppresses the web view's own", async () => {
    const { page, host } = await ui.openFixture("frame/kit", {
      handlers: {
        "plugin:menu|new": () => {
          throw "menu failed";
        },
      },
    });
    await host.waitForCall("plugin:menu|new");
    const defaultPrevented = page.evaluate(
      () => new Promise<boolean>((done) => addEventListener("contextmenu", (e) => setTimeout(() => done(e.defaultPrevented)), { once: true })),
    );
    await page.click("#menuTarget", { button: "right" });
    expect(await defaultPrevented).toBe(true);
    await pageSettled(page);
    expect(host.callsOf("plugin:menu|popup")).toEqual([]);
  });
});
