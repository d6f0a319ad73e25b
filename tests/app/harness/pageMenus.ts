// What the test-only host reports of each native menu the page popped up (page-menus.jsonl in
// its TV_TEST_DIALOG_DIR): "shown" once the menu holds the keyboard, then "chosen" and "closed".
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";

export interface PageMenuEvent {
  event: "shown" | "declined" | "chosen" | "closed";
  text?: string;
}

/** Every event so far, in order. */
export function pageMenuEvents(folder: string): PageMenuEvent[] {
  const file = join(folder, "page-menus.jsonl");
  if (!existsSync(file)) return [];
  return readFileSync(file, "utf8").trim().split("\n").filter(Boolean).map((line) => JSON.parse(line));
}
