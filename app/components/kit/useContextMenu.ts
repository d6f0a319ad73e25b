"use client";

import { useCallback, useEffect, useRef, type MouseEvent } from "react";
import { Channel, invoke } from "@/lib/host/bridge";

export interface ContextMenuItem {
  text: string;
  action: () => void;
  /** false greys the entry out; absent means enabled. */
  enabled?: boolean;
}

interface MenuHandle {
  rid: number;
  id: string;
}

interface NativeMenu {
  handle: Promise<MenuHandle | undefined>;
  channels: Channel[];
}

function buildMenu(items: ContextMenuItem[], latest: { current: ContextMenuItem[] }): NativeMenu {
  // Entries run the action of the latest render at their position, so a menu whose texts did
  // not change never acts on state that has moved on.
  const channels: Channel[] = [];
  const records = items.map((item, index) => {
    const handler = new Channel(() => latest.current[index]?.action());
    channels.push(handler);
    return item.enabled === undefined
      ? { text: item.text, handler }
      : { text: item.text, enabled: item.enabled, handler };
  });
  const menuHandler = new Channel(() => {});
  channels.push(menuHandler);
  const handle = invoke<[number, string]>("plugin:menu|new", {
    kind: "Menu",
    options: { items: records },
    handler: menuHandler,
  }).then(
    ([rid, id]) => ({ rid, id }),
    () => undefined,
  );
  return { handle, channels };
}

function releaseMenu(menu: NativeMenu): void {
  menu.channels.forEach((channel) => channel.close());
  void menu.handle.then((handle) => {
    if (handle) invoke("plugin:resources|close", { rid: handle.rid }).catch(() => {});
  });
}

/** A native context menu of the host with the owner's latest items, popped up at the pointer. */
export function useContextMenu(items: ContextMenuItem[]): {
  onContextMenu: (event: MouseEvent) => void;
} {
  const latest = useRef(items);
  const menu = useRef<NativeMenu | undefined>(undefined);
  // Only texts and enabled flags live on the host; a change of either builds the menu anew.
  const shape = JSON.stringify(items.map((item) => [item.text, item.enabled ?? null]));

  useEffect(() => {
    latest.current = items;
  });

  useEffect(() => {
    let built = buildMenu(latest.current, latest);
    menu.current = built;
    // A page brought back from the back-forward cache is a new load to the host, which released
    // the menus of the load before.
    const rebuild = (event: PageTransitionEvent) => {
      if (!event.persisted) return;
      releaseMenu(built);
      built = buildMenu(latest.current, latest);
      menu.current = built;
    };
    window.addEventListener("pageshow", rebuild);
    return () => {
      window.removeEventListener("pageshow", rebuild);
      releaseMenu(built);
      if (menu.current === built) menu.current = undefined;
    };
  }, [shape]);

  const onContextMenu = useCallback((event: MouseEvent) => {
    event.preventDefault();
    const current = menu.current;
    if (!current) return;
    void current.handle.then((handle) => {
      if (!handle) return;
      invoke("plugin:menu|popup", { rid: handle.rid, kind: "Menu", window: null, at: null }).catch(() => {});
    });
  }, []);

  return { onContextMenu };
}
