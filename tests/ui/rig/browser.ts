import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium, type Browser } from "playwright-core";

// Debian's own Chromium, never a downloaded one. The dead proxy ends every request that is not
// for 127.0.0.1 at once (loopback never goes through a proxy), so nothing leaves the machine
// even where a test does not look; the session records such requests to fail the test.
const launchFlags = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--proxy-server=http://127.0.0.1:9",
];

interface Launched {
  close(): Promise<void>;
}

function launchOptions(profile: string) {
  return {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [...launchFlags, `--disk-cache-dir=${join(profile, "cache")}`],
    env: { ...process.env, HOME: profile },
  };
}

// launch() already starts Chromium on a fresh profile of its own; the explicit folder keeps the
// profile out of the shared /tmp listing and is removed at the end.
function profileFolder(): { path: string; remove(): void } {
  const path = mkdtempSync(join(tmpdir(), "tv-ui-profile-"));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

/** One Chromium for a whole run; test files connect to it by its endpoint. */
export async function launchBrowserServer(): Promise<Launched & { wsEndpoint: string }> {
  const profile = profileFolder();
  const server = await chromium.launchServer(launchOptions(profile.path));
  return {
    wsEndpoint: server.wsEndpoint(),
    close: async () => {
      await server.close();
      profile.remove();
    },
  };
}

/** A Chromium of its own, for a script outside the test runner. */
export async function launchChromium(): Promise<Launched & { browser: Browser }> {
  const profile = profileFolder();
  const browser = await chromium.launch(launchOptions(profile.path));
  return {
    browser,
    close: async () => {
      await browser.close();
      profile.remove();
    },
  };
}
