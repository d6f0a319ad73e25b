// The real bridge in Chromium against the fake host: the road every host call of the page takes.
import { describe, expect, it } from "vitest";
import { RawAnswer, useUiSession } from "../rig";

const ui = useUiSession();

type Bridge = typeof import("@/lib/host/bridge");
declare const bridge: Bridge;

describe("host bridge in the page", () => {
  it("carries JSON arguments and answers, and rejects with the host's error text", async () => {
    const { page, host } = await ui.openFixture("frame/bridge", {
      handlers: {
        "plugin:dialog|save": (args) => `/home/u/${(args.options as { defaultPath: string }).defaultPath}`,
        "plugin:fs|write_text_file": () => {
          throw "permission denied";
        },
      },
    });
    const saved = await page.evaluate(() => bridge.invoke("plugin:dialog|save", { options: { defaultPath: "a.svg" } }));
    expect(saved).toBe("/home/u/a.svg");
    const failure = await page.evaluate(() => bridge.invoke("plugin:fs|write_text_file", {}).catch((e: unknown) => ["rejected", e]));
    expect(failure).toEqual(["rejected", "permission denied"]);
    const unknown = await page.evaluate(() => bridge.invoke("plugin:nope|x").catch((e: unknown) => e));
    expect(unknown).toBe("Command plugin:nope|x not found");
    expect(host.callsOf("plugin:dialog|save")[0].args).toEqual({ options: { defaultPath: "a.svg" } });
  });

  it("sends raw bodies with path and options beside them, and reads raw answers", async () => {
    const { page, host } = await ui.openFixture("frame/bridge", {
      handlers: {
        "plugin:fs|write_file": () => null,
        "plugin:fs|read_file": () => new RawAnswer(new Uint8Array([7, 8])),
      },
    });
    await page.evaluate(() =>
      bridge.invokeRaw("plugin:fs|write_file", new Uint8Array([0, 255, 10]), { path: "C:\\画像\\tnv-output-1.png" }),
    );
    const [write] = host.callsOf("plugin:fs|write_file");
    expect(write.args).toEqual({ path: "C:\\画像\\tnv-output-1.png", options: {} });
    expect([...write.body!]).toEqual([0, 255, 10]);
    const read = await page.evaluate(async () => [...new Uint8Array(await bridge.invoke<ArrayBuffer>("plugin:fs|read_file"))]);
    expect(read).toEqual([7, 8]);
  });

  it("delivers channel messages in the order the host sends them", async () => {
    const { page, host } = await ui.openFixture("frame/bridge", { handlers: { "plugin:updater|download_and_install": () => null } });
    await page.evaluate(() => {
      const seen: unknown[] = [];
      (window as unknown as { seen: unknown[] }).seen = seen;
      const onEvent = new bridge.Channel((message) => seen.push(message));
      return bridge.invoke("plugin:updater|download_and_install", { onEvent, rid: 3 });
    });
    const [call] = host.callsOf("plugin:updater|download_and_install");
    expect(call.args.rid).toBe(3);
    for (const event of ["Started", "Progress", "Finished"]) await host.send(call.args.onEvent as { __channel__: number }, { event });
    expect(await page.evaluate(() => (window as unknown as { seen: unknown[] }).seen)).toEqual([
      { event: "Started" },
      { event: "Progress" },
      { event: "Finished" },
    ]);
  });

  it("notices a request that leaves the page's origin", async () => {
    const { page } = await ui.openFixture("frame/bridge");
    await page.evaluate(() => fetch("http://example.invalid/font.woff2").catch(() => null));
    expect(ui.takeOutsideRequests()).toEqual(["http://example.invalid/font.woff2"]);
  });
});
