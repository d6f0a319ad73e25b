// The three exports of the chart dialog against the fake host: calls, bytes and feedback.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { artifactsDir, holdClock, pageSettled, shownNotifications, useUiSession, whenStable, type HostCall, type OpenOptions, type OpenPage } from "../rig";
import { setSamples, threeSamples } from "./helpers";
import { markInk, watchForCapturingLook, type MarkSeen } from "./watermark";

const ui = useUiSession();

async function openDialog(chart: string, handlers: OpenPage["host"]["handlers"] = {}, beforeLoad?: OpenOptions["beforeLoad"]) {
  const opened = await ui.openFixture("charts/charts", {
    beforeLoad,
    handlers: {
      "plugin:dialog|save": (args) => `/home/u/${(args.options as { defaultPath: string }).defaultPath}`,
      "plugin:fs|write_text_file": () => null,
      "plugin:fs|write_file": () => null,
      "plugin:dialog|message": () => null,
      ...handlers,
    },
  });
  await setSamples(opened.page, threeSamples);
  await opened.page.click(`button[data-chart=${chart}]`);
  await opened.page.waitForSelector("#modal-content svg[role=img]");
  await whenStable(opened.page, () => drawingWidths(opened.page));
  return opened;
}

async function chooseExport(page: Page, entry: string) {
  await page.locator("#modal-root [class*=iconButton]").filter({ has: page.locator("svg") }).nth(1).click();
  await page.getByText(entry).click();
}

/** What the page makes of bytes as an image: its size and the alpha at the top left pixel. */
async function decodeImage(page: Page, bytes: Buffer, type: string) {
  return page.evaluate(
    async ({ base64, type }) => {
      const image = new Image();
      image.src = `data:${type};base64,${base64}`;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext("2d")!;
      context.drawImage(image, 0, 0);
      return { width: image.naturalWidth, height: image.naturalHeight, alpha: context.getImageData(0, 0, 1, 1).data[3] };
    },
    { base64: bytes.toString("base64"), type },
  );
}

const drawingWidths = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("#modal-content svg[role=img]")].map((svg) => ({
      width: Number(svg.getAttribute("width")),
      height: Number(svg.getAttribute("height")),
    })),
  );

/** Keeps an exported file for a person to look at. */
function keep(name: string, bytes: Buffer) {
  mkdirSync(artifactsDir, { recursive: true });
  writeFileSync(join(artifactsDir, name), bytes);
}

describe("chart export", () => {
  it("saves the histogram's panels as one SVG document with the light colours", async () => {
    const { page, host } = await openDialog("histogram", {});
    await page.emulateMedia({ colorScheme: "dark" });
    await chooseExport(page, "SVGで保存");
    const write = await host.waitForCall("plugin:fs|write_text_file");
    const [save] = host.callsOf("plugin:dialog|save");
    const options = (save.args as { options: { filters: unknown; defaultPath: string } }).options;
    expect(options.filters).toEqual([{ name: "SVG", extensions: ["svg"] }]);
    expect(options.defaultPath).toMatch(/^tnv-output-\d+\.svg$/);
    expect(write.args.path).toBe(`/home/u/${options.defaultPath}`);

    keep("charts-export-histogram.svg", write.body!);
    const svg = write.body!.toString("utf8");
    const panels = await drawingWidths(page);
    expect(panels).toHaveLength(3);
    const total = panels.reduce((sum, p) => sum + p.width, 0);
    expect(svg.startsWith(`<svg xmlns="http://www.w3.org/2000/svg" width="${total}" height="${panels[0].height}"`)).toBe(true);
    expect(svg).toContain(`<g transform="translate(${panels[0].width}, 0)">`);
    expect(svg).not.toContain("var(--");
    expect(svg).toContain("#8E4EC6");
    const parsed = await page.evaluate((text) => {
      const doc = new DOMParser().parseFromString(text, "image/svg+xml");
      return { error: doc.querySelector("parsererror")?.textContent ?? null, root: doc.documentElement.nodeName };
    }, svg);
    expect(parsed).toEqual({ error: null, root: "svg" });
    await expect.poll(() => shownNotifications(page)).toContain("ファイルを保存しました");
  });

  it("saves the scatter plot as a transparent PNG of the drawing's size", async () => {
    const { page, host } = await openDialog("scatter");
    await chooseExport(page, "PNG(透過)で保存");
    const write = await host.waitForCall("plugin:fs|write_file");
    const options = (host.callsOf("plugin:dialog|save")[0].args as { options: { filters: unknown; defaultPath: string } }).options;
    expect(options.filters).toEqual([{ name: "PNG", extensions: ["png"] }]);
    expect(options.defaultPath).toMatch(/^tnv-output-\d+\.png$/);
    keep("charts-export-scatter.png", write.body!);
    expect([...write.body!.subarray(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const [drawing] = await drawingWidths(page);
    const image = await decodeImage(page, write.body!, "image/png");
    expect(image).toEqual({ width: Math.floor(drawing.width), height: Math.floor(drawing.height), alpha: 0 });
    await expect.poll(() => shownNotifications(page)).toContain("画像を保存しました");
  });

  it("saves a picture of the dialog with the watermark as JPEG", async () => {
    const { page, host } = await openDialog("boxplot");
    // The capturing look may come and go between two polls, so the page itself watches for it.
    await page.evaluate(() => {
      const state = window as unknown as { sawCapturingLook: boolean };
      state.sawCapturingLook = false;
      new MutationObserver(() => {
        const watermark = document.querySelector("[class*=created]");
        const controls = document.querySelector("#modal-root [class*=actions]");
        if (
          document.querySelector("[class*=loading]") &&
          watermark &&
          getComputedStyle(watermark).display !== "none" &&
          controls &&
          getComputedStyle(controls).display === "none"
        ) {
          state.sawCapturingLook = true;
        }
      }).observe(document.body, { subtree: true, childList: true, attributes: true });
    });
    await page.evaluate(watchForCapturingLook);
    await chooseExport(page, "JPGで保存");
    const write = await host.waitForCall("plugin:fs|write_file");
    const options = (host.callsOf("plugin:dialog|save")[0].args as { options: { filters: unknown; defaultPath: string } }).options;
    expect(options.filters).toEqual([{ name: "JPEG", extensions: ["jpg", "jpeg"] }]);
    expect(options.defaultPath).toMatch(/^tnv-output-\d+\.jpg$/);
    keep("charts-export-boxplot.jpg", write.body!);
    expect([...write.body!.subarray(0, 3)]).toEqual([0xff, 0xd8, 0xff]);
    const image = await decodeImage(page, write.body!, "image/jpeg");
    expect(image.width).toBe(1000);
    expect(image.height).toBe(650);
    expect(image.alpha).toBe(255);
    expect(await page.evaluate(() => (window as unknown as { sawCapturingLook: boolean }).sawCapturingLook)).toBe(true);
    // The mark's image had loaded when the picture was taken, and its text is in the picture,
    // at the lower left of a window at most 680 pixels high.
    const mark = await page.evaluate(() => (window as unknown as { __tvMarkSeen: MarkSeen | null }).__tvMarkSeen);
    expect(mark).toEqual({ x: 25, y: 650 - 25 - 16, width: 148, height: 16, loaded: true });
    expect(await page.evaluate(markInk, { base64: write.body!.toString("base64"), box: mark!, ratio: 1 })).toBeGreaterThan(100);
    await expect.poll(() => page.locator("[class*=loading]").count()).toBe(0);
    expect(await page.locator("[class*=created]").isVisible()).toBe(false);
    await expect.poll(() => shownNotifications(page)).toContain("画像を保存しました");
  });

  it("writes nothing and shows nothing when the save dialog is cancelled", async () => {
    const { page, host } = await openDialog("scatter", { "plugin:dialog|save": () => null });
    await chooseExport(page, "SVGで保存");
    const save = await host.waitForCall("plugin:dialog|save");
    await expect.poll(() => "answer" in save).toBe(true);
    await pageSettled(page);
    const commands = host.calls.map((call: HostCall) => call.command).filter((c) => c !== "plugin:updater|check");
    expect(commands).toEqual(["plugin:dialog|save"]);
    expect(await shownNotifications(page)).toEqual([]);
  });

  it("shows the error dialog and no notification when the host refuses the write", async () => {
    const { page, host, console } = await openDialog("histogram", {
      "plugin:fs|write_file": () => {
        throw "Command plugin:fs|write_file not allowed by ACL";
      },
    });
    await chooseExport(page, "PNG(透過)で保存");
    const message = await host.waitForCall("plugin:dialog|message");
    expect(message.args).toEqual({ message: "画像の保存に失敗しました", title: "Tolvane Ventrel", kind: "error" });
    await pageSettled(page);
    expect(await shownNotifications(page)).toEqual([]);
    expect(console.some((line) => line.startsWith("error: 画像の保存中にエラーが発生しました:"))).toBe(true);
  });

  it("saves nothing when the dialog is closed during the JPEG wait, and reopens in its normal look", async () => {
    // On a held clock the wait cannot end before the dialog is closed, however slow the machine.
    const { page, host } = await openDialog("scatter", {}, (page) => page.clock.install({ time: 0 }));
    await holdClock(page);
    await chooseExport(page, "JPGで保存");
    await page.keyboard.press("Escape");
    await page.clock.runFor(1000);
    await pageSettled(page);
    expect(host.callsOf("plugin:dialog|save")).toEqual([]);
    await page.click("button[data-chart=scatter]");
    expect(await page.locator("#modal-root").getAttribute("class")).not.toContain("capturing");
    expect(await page.locator("[class*=loading]").count()).toBe(0);
  });
});
