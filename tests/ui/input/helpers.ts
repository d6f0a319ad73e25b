import type { Locator, Page } from "playwright-core";
import type { Sample } from "@/lib/state";
import type { HostCall, FakeHost } from "../rig";
import { expect } from "vitest";
import { isChannelRef } from "../rig";

export interface StoredState {
  samples: Sample[];
  current: number;
}

export async function stored(page: Page): Promise<StoredState> {
  return JSON.parse((await page.locator("#state").textContent()) ?? "{}");
}

export async function storedRows(page: Page): Promise<string[][]> {
  const { samples, current } = await stored(page);
  return samples[current].data;
}

export const lengthField = (page: Page, row: number): Locator => page.locator('input[data-column="length"]').nth(row);
export const widthField = (page: Page, row: number): Locator => page.locator('input[data-column="width"]').nth(row);

/** Chips of the sample strip (the style module's class names keep their local name inside). */
export const chips = (page: Page): Locator => page.locator('[class*="_sample_"]');

/** Which table field has the focus, as [column, row], and where its caret starts. */
export async function focused(page: Page): Promise<{ column: string | null; row: number; caret: number | null }> {
  return page.evaluate(() => {
    const el = document.activeElement as HTMLInputElement | null;
    const column = el?.dataset?.column ?? null;
    const row = column ? [...document.querySelectorAll(`input[data-column="${column}"]`)].indexOf(el!) : -1;
    return { column, row, caret: column ? el!.selectionStart : null };
  });
}

/** Dispatches a paste of plain text at the focused element (or the body); true when the page took it. */
export async function paste(page: Page, text: string): Promise<boolean> {
  return page.evaluate((clip) => {
    const data = new DataTransfer();
    data.setData("text/plain", clip);
    const target = document.activeElement ?? document.body;
    const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  }, text);
}

/** Types rows into the table, adding lines from the empty state or the add-row line, and stores them. */
export async function typeRows(page: Page, rows: [string, string][]): Promise<void> {
  for (const [i, [length, width]] of rows.entries()) {
    if (i === 0 && (await lengthField(page, 0).count()) === 0) await page.getByText("数値を入力またはペースト").click();
    else if (i > 0) await page.getByText("行を追加").click();
    await lengthField(page, i).fill(length);
    await widthField(page, i).fill(width);
  }
  await page.locator("#outside").click();
}

/**
 * Records which items each native menu was built with, keyed by the resource id the host gave it;
 * menus the page built before the call (while it loaded) are in it too.
 */
export function recordMenus(host: FakeHost): Map<number, HostCall> {
  const menus = new Map<number, HostCall>();
  for (const call of host.callsOf("plugin:menu|new")) {
    if (Array.isArray(call.answer)) menus.set(call.answer[0] as number, call);
  }
  let rid = 500;
  host.on("plugin:menu|new", (_args, call) => {
    rid += 1;
    menus.set(rid, call);
    return [rid, `menu-${rid}`];
  });
  return menus;
}

export interface MenuItemSeen {
  text: string;
  enabled?: boolean;
  handler: unknown;
}

/** Right-clicks `target` and returns the items of the menu the host was asked to pop up. */
export async function openMenu(host: FakeHost, menus: Map<number, HostCall>, target: Locator): Promise<MenuItemSeen[]> {
  const before = host.callsOf("plugin:menu|popup").length;
  await target.click({ button: "right" });
  await expect.poll(() => host.callsOf("plugin:menu|popup").length).toBeGreaterThan(before);
  const popup = host.callsOf("plugin:menu|popup")[before];
  const built = menus.get(popup.args.rid as number);
  if (!built) throw new Error(`popup of an unknown menu ${String(popup.args.rid)}`);
  return (built.args.options as { items: MenuItemSeen[] }).items;
}

/** Chooses a menu entry as the host does: a message on the entry's channel. */
export async function choose(host: FakeHost, items: MenuItemSeen[], text: string): Promise<void> {
  const item = items.find((entry) => entry.text === text);
  if (!item || !isChannelRef(item.handler)) throw new Error(`no entry ${text}`);
  await host.send(item.handler, { id: text });
}
