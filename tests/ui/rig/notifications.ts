import type { BrowserContext, Page } from "playwright-core";

interface RecordingWindow {
  __tvShownNotifications?: string[];
}

// Runs in the page before its scripts: notes each notification as it appears. One lives 1.5 s,
// and a poll on a busy machine may come only after it has gone.
function recordNotifications() {
  const shown: string[] = [];
  const seen = new WeakSet<Element>();
  (window as RecordingWindow).__tvShownNotifications = shown;
  new MutationObserver(() => {
    for (const toast of document.querySelectorAll(".Toastify__toast")) {
      if (seen.has(toast)) continue;
      seen.add(toast);
      shown.push(toast.textContent ?? "");
    }
  }).observe(document, { subtree: true, childList: true });
}

export async function recordNotificationsIn(context: BrowserContext): Promise<void> {
  await context.addInitScript(recordNotifications);
}

/** The texts of every notification the page has shown since it loaded, in order, gone ones too. */
export function shownNotifications(page: Page): Promise<string[]> {
  return page.evaluate(() => (window as RecordingWindow).__tvShownNotifications ?? []);
}
