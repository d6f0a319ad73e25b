import { describe, expect, it } from "vitest";
import { isChannelRef, useUiSession, type HostHandlers } from "../rig";

const ui = useUiSession();

const update = (body: string | null) => ({
  rid: 4,
  available: true,
  currentVersion: "1.0.3",
  version: "1.0.4",
  date: "2025-01-31 9:00:00.0 +00:00:00",
  body,
  rawJson: { version: "1.0.4" },
});

/** Notifications and open dialogs the user could see (the framework's empty route announcer aside). */
async function visibleMessages(page: import("playwright-core").Page): Promise<number> {
  return page
    .locator(".Toastify__toast, [role='alert']:not(#__next-route-announcer__), [role='dialog'], dialog[open]")
    .filter({ visible: true })
    .count();
}

describe("start-up update check", () => {
  it.each([
    ["with notes", "Faster charts", "バージョン1.0.4へのアップデートが利用可能です！\n\nリリースノート: Faster charts"],
    ["without notes", null, "バージョン1.0.4へのアップデートが利用可能です！\n\nリリースノート: "],
  ])("asks once %s, with the exact texts", async (_, body, message) => {
    const { host, console } = await ui.open("/", {
      handlers: { "plugin:updater|check": () => update(body), "plugin:dialog|ask": () => false },
    });
    const ask = await host.waitForCall("plugin:dialog|ask");
    expect(ask.args).toEqual({
      message,
      title: "アップデート可能",
      kind: "info",
      yesButtonLabel: "アップデート",
      noButtonLabel: "キャンセル",
    });
    expect(host.callsOf("plugin:updater|check")).toHaveLength(1);
    expect(host.callsOf("plugin:updater|check")[0].args).toEqual({});
    await expect.poll(() => console.some((line) => line.includes("Update available!"))).toBe(true);
  });

  it("キャンセル leaves everything as it was", async () => {
    const { page, host } = await ui.open("/", {
      handlers: { "plugin:updater|check": () => update("n"), "plugin:dialog|ask": () => false },
    });
    const ask = await host.waitForCall("plugin:dialog|ask");
    await expect.poll(() => ask.answer).toBe(false);
    // Two later round trips from the page: by then the check has had every chance to go on.
    for (let i = 0; i < 2; i++)
      await page.evaluate(() => fetch(`${window.__TV_IPC__!.base}probe`, { method: "POST", body: "{}" }).then(() => {}));
    expect(host.callsOf("plugin:updater|download_and_install")).toHaveLength(0);
    expect(host.callsOf("plugin:process|restart")).toHaveLength(0);
    expect(await visibleMessages(page)).toBe(0);
  });

  it("アップデート downloads and installs through a channel, then restarts", async () => {
    let finishInstall: () => void = () => {};
    const handlers: HostHandlers = {
      "plugin:updater|check": () => update("n"),
      "plugin:dialog|ask": () => true,
      "plugin:updater|download_and_install": () => new Promise<null>((done) => (finishInstall = () => done(null))),
      "plugin:process|restart": () => null,
    };
    const { host, errors } = await ui.open("/", { handlers });
    const install = await host.waitForCall("plugin:updater|download_and_install");
    expect(install.args.rid).toBe(4);
    expect(isChannelRef(install.args.onEvent)).toBe(true);
    // Progress reaches the page without showing anything or breaking the check.
    for (const message of [
      { event: "Started", data: { contentLength: 10 } },
      { event: "Progress", data: { chunkLength: 10 } },
      { event: "Finished" },
    ])
      await host.send(install.args.onEvent as { __channel__: number }, message);
    expect(host.callsOf("plugin:process|restart")).toHaveLength(0);
    finishInstall();
    const restart = await host.waitForCall("plugin:process|restart");
    expect(restart.args).toEqual({});
    expect(errors).toEqual([]);
  });

  const quiet: Array<[string, HostHandlers, string]> = [
    [
      "a failed check",
      { "plugin:updater|check": () => Promise.reject("Could not fetch a valid release JSON from the remote") },
      "Could not fetch a valid release JSON from the remote",
    ],
    ["no update", { "plugin:updater|check": () => null }, "No update available"],
  ];
  it.each(quiet)("%s shows the user nothing", async (_, handlers, diagnostic) => {
    const { page, host, console, errors } = await ui.open("/", { handlers });
    await host.waitForCall("plugin:updater|check");
    // The outcome reaches the console only (a failure as an unhandled error).
    const diagnostics = () => [...console, ...errors.map((e) => e.message)].join("\n");
    await expect.poll(diagnostics).toContain(diagnostic);
    expect(host.callsOf("plugin:dialog|ask")).toHaveLength(0);
    expect(await visibleMessages(page)).toBe(0);
  });
});
