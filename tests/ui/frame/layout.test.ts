// The exported frame in Chromium: head and body of the document, theme in both schemes,
// fonts from the document's own files only, and the update check at start.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { pageSettled, screenshotBothSchemes, useUiSession } from "../rig";

const ui = useUiSession();

const tokens = (page: Page, names: string[]) =>
  page.evaluate(
    (list) => list.map((name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim()),
    names,
  );

/** The colour a token resolves to, as the browser computes it. */
const resolved = (page: Page, token: string) =>
  page.evaluate((name) => {
    const probe = document.createElement("div");
    probe.style.color = `var(${name})`;
    document.body.append(probe);
    const colour = getComputedStyle(probe).color;
    probe.remove();
    return colour;
  }, token);

describe("root layout", () => {
  it("writes the frame of the document: language, head, body font classes", async () => {
    const { page } = await ui.open("/");
    const frame = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      viewport: document.querySelector('meta[name="viewport"]')?.getAttribute("content"),
      title: document.title,
      bodyClass: document.body.className,
      fonts: ["--font-notojp", "--font-inter", "--font-mono"].map((name) =>
        getComputedStyle(document.body).getPropertyValue(name).trim(),
      ),
    }));
    expect(frame).toEqual({
      lang: "ja",
      viewport: "width=device-width, initial-scale=1",
      title: "",
      bodyClass: "fontNotojp fontInter fontMono",
      fonts: [
        '"Noto Sans JP", "Noto Sans JP Fallback"',
        '"Inter", "Inter Fallback"',
        '"JetBrains Mono", "JetBrains Mono Fallback"',
      ],
    });
  });

  it("holds the head in order and the initial page already rendered in /index.html", () => {
    const html = readFileSync(join(inject("uiExportDir"), "index.html"), "utf8");
    const fullHead = html.slice(html.indexOf("<head>"), html.indexOf("</head>"));
    // The framework puts the first screen's font preloads before the style sheets.
    const fontPreload = /<link rel="preload" href="\/fonts\/[^"]+\.woff2" as="font" crossorigin="anonymous" type="font\/woff2"\/>/g;
    expect(fullHead.match(fontPreload)?.length ?? 0).toBeGreaterThan(0);
    const head = fullHead.replace(fontPreload, "");
    expect(head.startsWith('<head><meta charSet="utf-8"/><meta name="viewport" content="width=device-width, initial-scale=1"/><link rel="stylesheet"')).toBe(true);
    expect(head.lastIndexOf('rel="stylesheet"')).toBeLessThan(head.indexOf("<script"));
    expect(head).not.toContain("<title");
    expect(html).toContain('<body class="fontNotojp fontInter fontMono">');
    expect(html).toContain("標本 1");
  });

  it("checks for updates once at start and says so in the console", async () => {
    const { page, host, console } = await ui.open("/");
    await host.waitForCall("plugin:updater|check");
    await expect.poll(() => console.some((line) => line.includes("No update available"))).toBe(true);
    await pageSettled(page);
    expect(host.callsOf("plugin:updater|check")).toHaveLength(1);
    expect(host.callsOf("plugin:dialog|ask")).toEqual([]);
  });

  it("keeps the page usable when the update check fails", async () => {
    const { page, host } = await ui.open("/", {
      handlers: {
        "plugin:updater|check": () => {
          throw "error sending request";
        },
      },
    });
    await host.waitForCall("plugin:updater|check");
    expect(await page.locator("body").innerText()).toContain("標本 1");
  });
});

describe("theme", () => {
  it("follows the system scheme live: dark background, text and first sample colour", async () => {
    const { page } = await ui.open("/", { colorScheme: "light" });
    const body = () =>
      page.evaluate(() => [getComputedStyle(document.body).backgroundColor, getComputedStyle(document.body).color]);
    expect(await body()).toEqual(["rgb(255, 255, 255)", "rgb(29, 29, 31)"]);
    expect(await tokens(page, ["--tn-purple", "--tn-orange"])).toEqual(["#8e4ec6", "#f76b15"]);
    await page.emulateMedia({ colorScheme: "dark" });
    expect(await body()).toEqual(["rgb(24, 24, 27)", "rgb(211, 215, 225)"]);
    const samples = ["--tn-purple", "--tn-orange", "--tn-blue", "--tn-pink", "--tn-green", "--tn-gold", "--tn-red", "--tn-yellow"];
    expect(await tokens(page, samples)).toEqual(["#9a5cd0", "#f76b15", "#0090ff", "#e93d82", "#30a46c", "#978365", "#e5484d", "#ffba18"]);
    expect(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme)).toBe("dark");
  });

  it.each([
    ["light", "lighter than"],
    ["dark", "equal to"],
  ] as const)("in the %s scheme gray-400 is %s gray-300", async (scheme, relation) => {
    const { page } = await ui.open("/", { colorScheme: scheme });
    const [g300, g400] = [await resolved(page, "--tn-gray-300"), await resolved(page, "--tn-gray-400")];
    const level = (rgb: string) => Number(rgb.match(/\d+/)![0]);
    if (relation === "equal to") expect(g400).toBe(g300);
    else expect(level(g400)).toBeGreaterThan(level(g300));
  });

  it("turns notifications to the scheme's strongest grey with the opposite text colour", async () => {
    const { page } = await ui.open("/", { colorScheme: "dark" });
    expect(await resolved(page, "--toastify-toast-background")).toBe(await resolved(page, "--tn-gray-1000"));
    expect(await resolved(page, "--toastify-text-color-light")).toBe("rgb(24, 24, 27)");
    await page.emulateMedia({ colorScheme: "light" });
    expect(await resolved(page, "--toastify-text-color-light")).toBe("rgb(255, 255, 255)");
  });

  it("never scrolls the document and selects no text by dragging", async () => {
    const { page } = await ui.open("/", { viewport: { width: 600, height: 400 } });
    const state = await page.evaluate(() => {
      window.scrollTo(500, 500);
      return {
        scroll: [window.scrollX, window.scrollY],
        overflow: [getComputedStyle(document.documentElement).overflow, getComputedStyle(document.body).overflow],
        bars: [innerWidth - document.documentElement.clientWidth, innerHeight - document.documentElement.clientHeight],
        select: getComputedStyle(document.documentElement).userSelect,
      };
    });
    expect(state).toEqual({ scroll: [0, 0], overflow: ["hidden", "hidden"], bars: [0, 0], select: "none" });
  });

  it("is drawn for a person to look at, in both schemes: the empty start, the output area dimmed", async () => {
    const { page, errors } = await ui.open("/");
    await screenshotBothSchemes(page, "frame-page");
    await expect(page.getByText("数値を入力またはペースト").isVisible()).resolves.toBe(true);
    await expect(page.getByText("標本 1", { exact: true }).isVisible()).resolves.toBe(true);
    expect(await page.getByTestId("output-area").evaluate((element) => getComputedStyle(element).opacity)).toBe("0.4");
    await expect(page.locator("[data-testid=charts-column]").isVisible()).resolves.toBe(true);
    expect(errors).toEqual([]);
  });
});

describe("fonts", () => {
  it("come from the document's own files: the subsets, and the fallback faces with fixed metrics", () => {
    const dir = inject("uiExportDir");
    const fonts = readdirSync(join(dir, "fonts"));
    expect(fonts.every((file) => file.endsWith(".woff2"))).toBe(true);
    const count = (part: string) => fonts.filter((file) => file.includes(part)).length;
    expect([count("inter-"), count("noto-sans-jp-"), count("jetbrains-mono-")]).toEqual([7, 124, 12]);

    const cssDir = join(dir, "_next/static/chunks");
    const css = readdirSync(cssDir)
      .filter((file) => file.endsWith(".css"))
      .map((file) => readFileSync(join(cssDir, file), "utf8"))
      .join("\n");
    const faces = [...css.matchAll(/@font-face\{([^}]*)\}/g)].map((match) => match[1]);
    expect(faces.some((face) => /url\((?!\/fonts\/)/.test(face))).toBe(false);
    expect(faces.filter((face) => face.includes("unicode-range")).length).toBe(7 * 2 + 124 + 12);
    for (const [family, metrics] of [
      ["Inter Fallback", "ascent-override:90.49%;descent-override:22.56%;line-gap-override:0%;size-adjust:107.06%"],
      ["Noto Sans JP Fallback", "ascent-override:110.73%;descent-override:27.49%;line-gap-override:0%;size-adjust:104.76%"],
      ["JetBrains Mono Fallback", "ascent-override:75.79%;descent-override:22.29%;line-gap-override:0%;size-adjust:134.59%"],
    ]) {
      const face = faces.find((text) => text.includes(family));
      expect(face, family).toBeDefined();
      expect(face!.replace(/\s/g, "")).toMatch(/src:local\("?Arial"?\)/);
      expect(face!.replace(/\s/g, "")).toContain(metrics);
    }
  });

  it("load Noto Sans JP 600 for Japanese and Inter 600 for Latin text, from the own origin only", async () => {
    const { page } = await ui.open("/");
    const loaded = await page.evaluate(async () => {
      await document.fonts.ready;
      return [...document.fonts]
        .filter((face) => face.status === "loaded")
        .map((face) => `${face.family.replace(/"/g, "")} ${face.weight} ${face.style}`);
    });
    expect(loaded).toContain("Noto Sans JP 600 normal");
    expect(loaded).toContain("Inter 600 normal");
  });
});

describe("notification area", () => {
  // The library times each notification by its progress bar's CSS animation, which no fake clock
  // holds. These tests hold the page's animation clock instead (through the browser's developer
  // protocol) and move it themselves, so the machine's speed decides nothing.
  async function holdAnimations(page: Page) {
    const devtools = await page.context().newCDPSession(page);
    await devtools.send("Animation.enable");
    const rate = (playbackRate: number) => devtools.send("Animation.setPlaybackRate", { playbackRate });
    await rate(0);
    return {
      rate,
      release: async () => {
        await rate(1);
        await devtools.detach();
      },
    };
  }

  const toasts = (page: Page) => page.locator(".Toastify__toast");

  /** Ends the slide-in of every notification shown, and waits until the library has started their countdowns. */
  async function endSlideIns(page: Page) {
    await page.evaluate(() =>
      document.querySelectorAll(".Toastify__toast").forEach((toast) => toast.getAnimations().forEach((animation) => animation.finish())),
    );
    // The library takes the slide-in's class away as it starts the countdown.
    await page.waitForFunction(() => [...document.querySelectorAll(".Toastify__toast")].every((toast) => !toast.className.includes("slide-enter")));
    await pageSettled(page);
  }

  /**
   * Where each notification's countdown stands: its progress bar's animation, once the browser has
   * carried out its last pause or start. Until then a pause already reads "paused" while the
   * countdown still runs, and with the clock sped up right after, it could run out before the
   * pause took hold.
   */
  const countdowns = (page: Page) =>
    page.evaluate(() =>
      Promise.all(
        [...document.querySelectorAll(".Toastify__progress-bar")].map((bar) =>
          Promise.all(
            bar.getAnimations().map(async (animation) => {
              await animation.ready;
              return { state: animation.playState, duration: animation.effect!.getComputedTiming().duration };
            }),
          ),
        ),
      ),
    );

  /**
   * Notes what can start or end a countdown: the window's focus, the pointer crossing an
   * element, animations starting and ending, a progress bar paused or running. A failure shows them on one line.
   */
  async function noteCountdownEvents(page: Page): Promise<() => Promise<string>> {
    await page.evaluate(() => {
      const notes: string[] = [];
      (window as unknown as { countdownNotes: string[] }).countdownNotes = notes;
      const note = (what: string) => notes.push(`${Math.round(Number(document.timeline.currentTime))} ms: ${what}`);
      const named = (element: Element) => (element.id ? `#${element.id}` : (element.classList[0] ?? element.nodeName));
      for (const type of ["focus", "blur"]) window.addEventListener(type, () => note(`window ${type}`));
      for (const type of ["mouseover", "mouseout", "pointerup", "animationstart", "animationend", "animationcancel"])
        document.addEventListener(type, (event) => note(`${type} on ${named(event.target as Element)}`), true);
      new MutationObserver((changes) => {
        for (const { target } of changes)
          if ((target as Element).classList.contains("Toastify__progress-bar")) note(`countdown ${(target as HTMLElement).style.animationPlayState}`);
      }).observe(document.body, { subtree: true, attributeFilter: ["style"] });
    });
    return () => page.evaluate(() => (window as unknown as { countdownNotes: string[] }).countdownNotes.join(" | "));
  }

  /** Puts every countdown at `ms` on its own clock, as the held clock would have moved it. */
  async function countdownsAt(page: Page, ms: number) {
    await page.evaluate((at) => {
      document.querySelectorAll(".Toastify__progress-bar").forEach((bar) => bar.getAnimations().forEach((animation) => (animation.currentTime = at)));
    }, ms);
    await pageSettled(page);
  }

  it("stacks a newer notification below the older one at the bottom centre; each leaves 1.5 s after its slide-in", async () => {
    const { page } = await ui.openFixture("frame/notifications", { viewport: { width: 1000, height: 650 } });
    await page.mouse.move(0, 0);
    const clock = await holdAnimations(page);
    try {
      await page.evaluate(() => {
        let started = 0;
        document.addEventListener(
          "animationend",
          (event) => {
            if (!(event.target as Element).classList.contains("Toastify__toast") || ++started !== 2) return;
            const shown = [...document.querySelectorAll<HTMLElement>(".Toastify__toast")];
            (window as unknown as { stack: unknown }).stack = {
              texts: shown.map((toast) => toast.textContent),
              boxes: shown.map((toast) => toast.getBoundingClientRect().toJSON()),
              closeButtons: document.querySelectorAll(".Toastify__close-button").length,
              colours: [getComputedStyle(shown[0]).backgroundColor, getComputedStyle(shown[0]).color],
              barsHidden: [...document.querySelectorAll(".Toastify__progress-bar--wrp")].map((bar) => bar.getAttribute("data-hidden")),
            };
          },
          true,
        );
        document.querySelector<HTMLButtonElement>("#first")!.click();
        document.querySelector<HTMLButtonElement>("#second")!.click();
      });
      await expect.poll(() => toasts(page).count()).toBe(2);
      await endSlideIns(page);
      type Stack = { texts: string[]; boxes: DOMRect[]; closeButtons: number; barsHidden: string[]; colours: string[] };
      const { texts, boxes, closeButtons, barsHidden, colours } = await page.evaluate(
        () => (window as unknown as { stack: unknown }).stack as Stack,
      );
      expect(colours).toEqual([await resolved(page, "--tn-gray-1000"), "rgb(255, 255, 255)"]);
      expect(texts).toEqual(["画像を保存しました", "2行を貼り付けました"]);
      const [older, newer] = boxes;
      expect(newer.y).toBeGreaterThan(older.y);
      expect(Math.abs(older.x + older.width / 2 - 500)).toBeLessThan(2);
      expect(newer.y + newer.height).toBeLessThan(650);
      expect(closeButtons).toBe(0);
      expect(barsHidden).toEqual(["true", "true"]);

      // Both count down on their own, 1.5 s each: still in just short of it, leaving just past it.
      const running = { state: "running", duration: 1500 };
      expect(await countdowns(page)).toEqual([[running], [running]]);
      await countdownsAt(page, 1490);
      expect(await toasts(page).evaluateAll((shown) => shown.map((toast) => toast.getAttribute("data-in")))).toEqual(["true", "true"]);
      await countdownsAt(page, 1510);
      // The countdown's end is an event the library handles in a later task.
      await expect
        .poll(() => toasts(page).evaluateAll((shown) => shown.map((toast) => toast.getAttribute("data-in"))))
        .toEqual(["false", "false"]);
      await clock.rate(1);
      await expect.poll(() => toasts(page).count()).toBe(0);
    } finally {
      await clock.release();
    }
  });

  it("waits while the window is in the background, and goes on when it is back unless the pointer rests on it", async () => {
    const { page } = await ui.openFixture("frame/notifications");
    const clock = await holdAnimations(page);
    try {
      await page.click("#first");
      await page.click("#second");
      await expect.poll(() => toasts(page).count()).toBe(2);
      await endSlideIns(page);
      await toasts(page).first().hover();
      await pageSettled(page);
      const states = async () => (await countdowns(page)).map((bars) => bars.map((bar) => bar.state).join());
      expect(await states()).toEqual(["paused", "running"]);
      await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
      await pageSettled(page);
      expect(await states()).toEqual(["paused", "paused"]);
      await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
      await pageSettled(page);
      expect(await states()).toEqual(["paused", "running"]);
    } finally {
      await clock.release();
    }
  });

  // The library starts the countdown when the slide-in ends: a pointer that came to rest on the
  // notification before that must hold it as well as one that arrives after. Each step waits for
  // the page to have handled the one before, so the order is the one the test makes.
  it.each([
    ["after its slide-in, and a click closes it", false],
    ["during its slide-in, and goes once the pointer leaves", true],
  ])("waits while the pointer rests on a notification it reached %s", async (_when, duringSlideIn) => {
    const { page } = await ui.openFixture("frame/notifications");
    const notes = await noteCountdownEvents(page);
    const clock = await holdAnimations(page);
    try {
      await page.click("#first");
      const toast = toasts(page);
      if (duringSlideIn) {
        // The last moment of the slide-in: the notification stands in place, its slide not yet over.
        await toast.evaluate((element) =>
          element.getAnimations().forEach((animation) => {
            animation.currentTime = Number(animation.effect!.getComputedTiming().endTime) - 1;
          }),
        );
        await toast.hover();
        await endSlideIns(page);
      } else {
        await endSlideIns(page);
        await toast.hover();
        await pageSettled(page);
      }
      expect(await countdowns(page)).toEqual([[{ state: "paused", duration: 1500 }]]);
      // Twenty times as fast, until well past its time.
      const from = await page.evaluate(() => Number(document.timeline.currentTime));
      await clock.rate(20);
      await page.waitForFunction((start) => Number(document.timeline.currentTime) - start > 2500, from);
      expect(await toast.count()).toBe(1);
      expect(await toast.getAttribute("data-in"), await notes()).toBe("true");
      if (duringSlideIn) await page.mouse.move(0, 0);
      else await toast.click();
      await expect.poll(() => toast.count()).toBe(0);
    } finally {
      await clock.release();
    }
  });
});
