import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, expect, inject } from "vitest";
import { FakeHost, type HostHandlers } from "./fakeHost";
import { artifactsDir } from "./paths";

export type ColorScheme = "light" | "dark";

export interface OpenOptions {
  /** Answers of the fake host, beside its defaults (no update, menus). */
  handlers?: HostHandlers;
  colorScheme?: ColorScheme;
  viewport?: { width: number; height: number };
  /** Runs after the fake host is installed and before the page loads (a fake clock, say). */
  beforeLoad?: (page: Page) => Promise<void>;
}

export interface OpenPage {
  page: Page;
  host: FakeHost;
  /** Console lines of the page, "type: text". */
  console: string[];
  /** Uncaught page errors. */
  errors: Error[];
}

const launchFlags = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export async function launchChromium(): Promise<{ browser: Browser; close(): Promise<void> }> {
  // launch() already starts Chromium on a fresh profile of its own; the explicit folder keeps
  // the profile out of the shared /tmp listing and is removed at the end.
  const profile = mkdtempSync(join(tmpdir(), "tv-ui-profile-"));
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [...launchFlags, `--disk-cache-dir=${join(profile, "cache")}`],
    env: { ...process.env, HOME: profile },
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/**
 * Browser test session for one test file: one Chromium for the file, a fresh context per
 * page, and after every test a check that no request left the page's own origin.
 *
 *   const ui = useUiSession();
 *   it("...", async () => {
 *     const { page, host } = await ui.open("/", { handlers: { "plugin:dialog|ask": () => true } });
 *     const { page } = await ui.openFixture("frame/tooltip");
 *   });
 */
export function useUiSession() {
  let chromiumHandle: Awaited<ReturnType<typeof launchChromium>> | undefined;
  let contexts: BrowserContext[] = [];
  let outside: string[] = [];
  const origin = inject("uiOrigin");

  beforeAll(async () => {
    chromiumHandle = await launchChromium();
  });

  afterEach(async () => {
    await Promise.all(contexts.map((context) => context.close()));
    contexts = [];
    const left = outside;
    outside = [];
    expect(left, "requests that left the page's own origin").toEqual([]);
  });

  afterAll(async () => {
    await chromiumHandle?.close();
  });

  async function open(path = "/", options: OpenOptions = {}): Promise<OpenPage> {
    if (!chromiumHandle) throw new Error("useUiSession() must be called at the top of the test file");
    const context = await chromiumHandle.browser.newContext({
      colorScheme: options.colorScheme ?? "light",
      viewport: options.viewport ?? { width: 1000, height: 650 },
      serviceWorkers: "block",
    });
    contexts.push(context);
    // Registered first so that the more specific routes below take precedence.
    await context.route("**/*", (route) => {
      const url = route.request().url();
      if (new URL(url).origin === origin) return route.continue();
      outside.push(url);
      return route.abort("blockedbyclient");
    });
    const page = await context.newPage();
    const host = new FakeHost(page, origin, options.handlers);
    await host.install();
    const opened: OpenPage = { page, host, console: [], errors: [] };
    page.on("console", (message) => opened.console.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => opened.errors.push(error));
    await options.beforeLoad?.(page);
    await page.goto(origin + path, { waitUntil: "load" });
    return opened;
  }

  return {
    origin,
    open,
    /** Hands over the outside requests seen so far, so a test that expects one can check and clear it. */
    takeOutsideRequests: (): string[] => outside.splice(0),
    /** Opens a fixture page, tests/ui/<area>/fixtures/<name>.tsx, as "<area>/<name>". */
    openFixture: (name: string, options: OpenOptions = {}) => open(`/__fixtures__/${name}/`, options),
  };
}

/** Saves the page in the light and the dark scheme to artifacts/ui/<name>-<scheme>.png for a person to look at. */
export async function screenshotBothSchemes(page: Page, name: string): Promise<string[]> {
  mkdirSync(artifactsDir, { recursive: true });
  const wasDark = await page.evaluate(() => matchMedia("(prefers-color-scheme: dark)").matches);
  const files: string[] = [];
  for (const scheme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme: scheme });
    const file = join(artifactsDir, `${name.replace(/[^A-Za-z0-9_-]+/g, "-")}-${scheme}.png`);
    await page.screenshot({ path: file, animations: "disabled" });
    files.push(file);
  }
  await page.emulateMedia({ colorScheme: wasDark ? "dark" : "light" });
  return files;
}
