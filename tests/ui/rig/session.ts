import { mkdirSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { join } from "node:path";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, expect, inject } from "vitest";
import { FakeHost, hostPathPrefix, type HostHandlers } from "./fakeHost";
import { recordNotificationsIn } from "./notifications";
import { artifactsDir } from "./paths";
import { startStaticServer, type StaticServer } from "./staticServer";

export type ColorScheme = "light" | "dark";

export interface OpenOptions {
  /** Answers of the fake host, beside its defaults (no update, menus). */
  handlers?: HostHandlers;
  colorScheme?: ColorScheme;
  viewport?: { width: number; height: number };
  /**
   * Runs after the fake host is installed and before the page loads (a fake clock, say). What it
   * does may outlast a navigation, so such a page gets a browser context of its own.
   */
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

const defaultViewport = { width: 1000, height: 650 };

/**
 * How long a wait for something the page does may last: a render can take seconds on a loaded
 * machine, and this stays well inside a test's own limit.
 */
export const pageWaitMs = 20_000;

/** Resolves once every web font the page has asked for so far is in, and the frame after it is laid out. */
export async function fontsSettled(page: Page): Promise<void> {
  await page.evaluate(async () => {
    await document.fonts.ready;
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  });
}

/**
 * Resolves once React has rendered the page (hydrated the export, or rendered a fixture) and
 * the work that rendering scheduled has run: effects, and what their updates render in turn.
 * React schedules that work as message-channel tasks, which run in order; a few posted after
 * it therefore run after it, however slow the machine is.
 */
export async function reactSettled(page: Page): Promise<void> {
  await page.waitForFunction(() => {
    const probe = document.getElementById("root")?.firstElementChild ?? document.body;
    return !!probe && Object.keys(probe).some((key) => key.startsWith("__reactFiber$"));
  });
  await scheduledWorkDone(page);
}

function scheduledWorkDone(page: Page): Promise<void> {
  return page.evaluate(async () => {
    for (let round = 0; round < 3; round++) {
      await new Promise<void>((done) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          channel.port1.close();
          done();
        };
        channel.port2.postMessage(null);
      });
    }
  });
}

/**
 * Reads a value until it stops changing, a layout that has come to rest, and returns it: two
 * reads agree that have two animation frames and the timers due by then between them.
 */
export async function whenStable<T>(page: Page, read: () => Promise<T>, timeout = pageWaitMs): Promise<T> {
  const end = Date.now() + timeout;
  let value = await read();
  for (;;) {
    await page.evaluate(
      () =>
        new Promise<void>((done) =>
          requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => done()))),
        ),
    );
    const next = await read();
    if (JSON.stringify(next) === JSON.stringify(value)) return next;
    if (Date.now() > end) throw new Error(`still changing: ${JSON.stringify(next)}`);
    value = next;
  }
}

/**
 * Stops a fake clock (installed in `beforeLoad`) so that time moves only as the test runs it.
 * The clock has run at the real pace since the page began to load, so a fixed moment may be past
 * on a busy machine: it stops a minute beyond its own now, further than any two steps of a test
 * lie apart.
 */
export async function holdClock(page: Page): Promise<void> {
  const now = await page.evaluate(() => Date.now());
  await page.clock.pauseAt(now + 60_000);
}

/** The path that answers a page's round trip with nothing; no host records it. */
export const settlePath = `${hostPathPrefix}settled`;

/**
 * For a check that something does NOT happen: resolves once the work the page has scheduled so
 * far has run, and a round trip from the page to its server has come back after the host calls
 * that work made.
 */
export async function pageSettled(page: Page): Promise<void> {
  await scheduledWorkDone(page);
  await page.evaluate((path) => fetch(path, { method: "POST" }).then(() => undefined), settlePath);
}

/** A page and what belongs to it: its context, the host script it runs and whom its events go to. */
interface Tab {
  context: BrowserContext;
  page: Page;
  opened?: OpenPage;
  hostScript?: { dispose(): Promise<void> };
}

/**
 * Browser test session for one test file. The run has one Chromium (started by the global
 * setup); the file has one page that every test opens anew by navigation, served with the
 * fake host by a server of the file's own. After every test it checks that no request left
 * the page's own origin.
 *
 *   const ui = useUiSession();
 *   it("...", async () => {
 *     const { page, host } = await ui.open("/", { handlers: { "plugin:dialog|ask": () => true } });
 *     const { page } = await ui.openFixture("frame/tooltip");
 *   });
 */
export function useUiSession() {
  let browser: Browser | undefined;
  let server: StaticServer | undefined;
  let shared: Tab | undefined;
  let ownTabs: Tab[] = [];
  let outside: string[] = [];
  const hosts = new Map<string, FakeHost>();
  let hostCount = 0;

  function answer(request: IncomingMessage, response: ServerResponse) {
    if (request.url === settlePath) {
      response.writeHead(204).end();
      return;
    }
    const name = decodeURIComponent((request.url ?? "").slice(hostPathPrefix.length).split("/")[0]);
    const host = hosts.get(name);
    if (!host) {
      // A document of an earlier test: its host has gone.
      response.writeHead(410, { "Content-Type": "application/json" }).end(JSON.stringify("host gone"));
      return;
    }
    void host.answer(request, response);
  }

  beforeAll(async () => {
    server = await startStaticServer(inject("uiExportDir"), {
      mounts: { "/__fixtures__/": inject("uiFixturesDir") },
      handlerPrefix: hostPathPrefix,
      handle: answer,
    });
    browser = await chromium.connect(inject("uiBrowserEndpoint"));
  });

  // Ends the test's document before its checks, so that nothing it still does reaches the next test.
  afterEach(async () => {
    await Promise.all(ownTabs.map((tab) => tab.context.close()));
    ownTabs = [];
    if (shared && shared.page.url() !== "about:blank") await shared.page.goto("about:blank");
    hosts.clear();
    const left = outside;
    outside = [];
    expect(left, "requests that left the page's own origin").toEqual([]);
  });

  afterAll(async () => {
    await shared?.context.close();
    shared = undefined;
    await browser?.close();
    await server?.close();
  });

  async function newTab(): Promise<Tab> {
    if (!browser || !server) throw new Error("useUiSession() must be called at the top of the test file");
    const context = await browser.newContext({ viewport: defaultViewport, serviceWorkers: "block" });
    await recordNotificationsIn(context);
    const origin = server.origin;
    // Listened to, not intercepted: interception would turn off the browser's cache and cost a
    // round trip through the test process for every file the page loads.
    context.on("request", (request) => {
      const url = request.url();
      if (new URL(url).origin !== origin) outside.push(url);
    });
    const page = await context.newPage();
    const tab: Tab = { context, page };
    page.on("console", (message) => tab.opened?.console.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => tab.opened?.errors.push(error));
    return tab;
  }

  async function open(path = "/", options: OpenOptions = {}): Promise<OpenPage> {
    if (!server) throw new Error("useUiSession() must be called at the top of the test file");
    let tab: Tab;
    if (options.beforeLoad) {
      tab = await newTab();
      ownTabs.push(tab);
    } else {
      shared ??= await newTab();
      tab = shared;
      // What the last test changed in the page that a navigation keeps.
      if (tab.page.url() !== "about:blank") await tab.page.goto("about:blank");
      await tab.context.clearPermissions();
      await tab.page.mouse.move(-1, -1);
    }
    const { page } = tab;
    await page.setViewportSize(options.viewport ?? defaultViewport);
    await page.emulateMedia({ colorScheme: options.colorScheme ?? "light" });

    const host = new FakeHost(page, server.origin, options.handlers, `h${++hostCount}`);
    hosts.set(host.name, host);
    await tab.hostScript?.dispose();
    tab.hostScript = await host.install();
    const opened: OpenPage = { page, host, console: [], errors: [] };
    tab.opened = opened;
    await options.beforeLoad?.(page);
    await page.goto(server.origin + path, { waitUntil: "load" });
    // Tests act on what the user would meet: a page that answers input, in its own fonts.
    await reactSettled(page);
    await fontsSettled(page);
    return opened;
  }

  return {
    /** The origin every page of this file is served from (known once the file's tests run). */
    get origin(): string {
      if (!server) throw new Error("the session starts before the file's first test");
      return server.origin;
    },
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
