// The host's command sets through the real application: the test-only host whose dialogs a
// script answers (tolvane-ventrel-scripted-dialogs, built with the tests, tests/hosts), run
// under WebKitWebDriver on a virtual screen.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hostBinary, until, useHostApp } from "./harness";

const scriptedHost = resolve(dirname(hostBinary()), "tolvane-ventrel-scripted-dialogs");

describe.skipIf(!existsSync(scriptedHost))("command sets in the running application", () => {
  let dialogFolder: string;
  let files: string;

  beforeAll(() => {
    dialogFolder = mkdtempSync(join(tmpdir(), "tv-dialogs-"));
    files = mkdtempSync(join(tmpdir(), "tv-files-"));
  });

  afterAll(() => {
    rmSync(dialogFolder, { recursive: true, force: true });
    rmSync(files, { recursive: true, force: true });
  });

  const app = useHostApp(() => ({ binary: scriptedHost, env: { TV_TEST_DIALOG_DIR: dialogFolder } }));

  function answerNextDialogs(...answers: unknown[]): void {
    writeFileSync(join(dialogFolder, "answers.json"), JSON.stringify(answers));
  }

  function dialogLog(): Record<string, unknown>[] {
    const file = join(dialogFolder, "log.jsonl");
    if (!existsSync(file)) return [];
    return readFileSync(file, "utf8").trim().split("\n").filter(Boolean).map((line) => JSON.parse(line));
  }

  async function writeRaw(command: string, path: string, bytes: number[]) {
    return app.call(command, {
      body: bytes,
      headers: {
        "Content-Type": "application/octet-stream",
        "X-TV-Args": encodeURIComponent(JSON.stringify({ path, options: {} })),
      },
    });
  }

  it("writes exactly the sent bytes to the path the save dialog answered", async () => {
    const target = join(files, "tnv-output-1700000000.png");
    answerNextDialogs(target);
    const picked = await app.invoke("plugin:dialog|save", {
      options: { filters: [{ name: "PNG", extensions: ["png"] }], defaultPath: "tnv-output-1700000000.png" },
    });
    expect(picked).toBe(target);
    expect(dialogLog().at(-1)).toMatchObject({
      dialog: "save",
      defaultPath: "tnv-output-1700000000.png",
      filters: [{ name: "PNG", extensions: ["png"] }],
    });

    const bytes = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 255, 128, 37, 50, 48];
    const written = await writeRaw("plugin:fs|write_file", target, bytes);
    expect(written.status).toBe(200);
    expect([...readFileSync(target)]).toEqual(bytes);

    const text = "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>標本 1</text></svg>";
    const textWrite = await writeRaw("plugin:fs|write_text_file", target, [...Buffer.from(text, "utf8")]);
    expect(textWrite.status).toBe(200);
    expect(readFileSync(target, "utf8")).toBe(text);
  });

  it("refuses a write to a path never picked and creates nothing", async () => {
    const never = join(files, "never-picked.png");
    const refused = await writeRaw("plugin:fs|write_file", never, [1, 2, 3]);
    expect(refused.status).toBe(400);
    expect(String(refused.body)).toContain("forbidden path");
    expect(existsSync(never)).toBe(false);
  });

  it("a cancelled save dialog answers null and admits nothing", async () => {
    answerNextDialogs(null);
    expect(await app.invoke("plugin:dialog|save", { options: { defaultPath: "x.svg" } })).toBeNull();
    const refused = await writeRaw("plugin:fs|write_text_file", join(files, "x.svg"), [60]);
    expect(refused.status).toBe(400);
    expect(existsSync(join(files, "x.svg"))).toBe(false);
  });

  it("asks with the page's texts and yields the user's choice", async () => {
    answerNextDialogs(true);
    const agreed = await app.invoke("plugin:dialog|ask", {
      message: "バージョン1.0.4へのアップデートが利用可能です！\n\nリリースノート: ",
      title: "アップデート可能",
      kind: "info",
      yesButtonLabel: "アップデート",
      noButtonLabel: "キャンセル",
    });
    expect(agreed).toBe(true);
    expect(dialogLog().at(-1)).toMatchObject({
      dialog: "message",
      title: "アップデート可能",
      buttons: "yes_no",
      acceptLabel: "アップデート",
      rejectLabel: "キャンセル",
    });
  });

  it("the page's confirm goes to the host's dialog", async () => {
    answerNextDialogs(false);
    const answer = await app.session.executeAsync<boolean>(
      "const done = arguments[0]; Promise.resolve(window.confirm('Sure?')).then(done, (e) => done(String(e)));",
    );
    expect(answer).toBe(false);
    expect(dialogLog().at(-1)).toMatchObject({ dialog: "message", message: "Sure?", buttons: "ok_cancel" });
  });

  it("every page carries the opener's link-click script and the dialog set's alert", async () => {
    const installed = await app.execute<{ linkClicks: boolean; alert: string }>(
      "return { linkClicks: window.__TV_LINK_CLICK__ === true, alert: String(window.alert) };",
    );
    expect(installed.linkClicks).toBe(true);
    expect(installed.alert).toContain("plugin:dialog|message");
  });

  it("open_url refuses a file: address", async () => {
    const refused = await app.call("plugin:opener|open_url", {
      body: JSON.stringify({ url: "file:///etc/passwd" }),
      headers: { "Content-Type": "application/json" },
    });
    expect(refused.status).toBe(400);
    expect(refused.body).toBe("Not allowed to open url file:///etc/passwd");
  });

  it.each([
    ["plugin:process|exit", { code: 0 }, "Command plugin:process|exit not allowed by ACL"],
    ["plugin:fs|read_file", { path: "/etc/passwd" }, "Command plugin:fs|read_file not allowed by ACL"],
    ["plugin:opener|open_path", { path: "/bin/sh" }, "Command plugin:opener|open_path not allowed by ACL"],
    ["plugin:nosuchset|run", {}, "Command plugin:nosuchset|run not allowed by ACL"],
    ["plugin:menu|append", { rid: 1 }, "Command plugin:menu|append not found"],
  ])("%s is refused with the exact text", async (command, args, text) => {
    const result = await app.call(command, {
      body: JSON.stringify(args),
      headers: { "Content-Type": "application/json" },
    });
    expect(result.status).toBe(400);
    expect(result.body).toBe(text);
  });

  it("app name and version answer from the package information", async () => {
    expect(await app.invoke("plugin:app|version")).toBe("1.0.3");
    expect(typeof (await app.invoke("plugin:app|name"))).toBe("string");
  });

  it("a context menu built with new pops up and the chosen entry reaches the page's handler", async () => {
    const window = app.nativeWindow("Tolvane Ventrel");
    expect(window).toBeDefined();
    const env = app.environment;
    // The menu opens where the pointer is.
    spawnSync("xdotool", ["mousemove", "--window", window!.id, "200", "200"], { env });

    const rid = await app.session.executeAsync<number>(
      `const done = arguments[0];
      const ipc = window.__TV_IPC__;
      window.__chosen = [];
      const channel = (handler) => { const id = ipc.nextChannelId++; ipc.channels.set(id, handler); return { __channel__: id }; };
      const args = {
        kind: "Menu",
        options: { items: [
          { text: "名前を変更", handler: channel(() => window.__chosen.push("rename")) },
          { text: "標本を削除", enabled: false, handler: channel(() => window.__chosen.push("delete")) },
        ] },
        handler: channel(() => {}),
      };
      fetch(ipc.base + encodeURIComponent("plugin:menu|new"), {
        method: "POST", headers: { "Content-Type": "application/json", "X-TV-Invoke-Key": ipc.key }, body: JSON.stringify(args),
      }).then((r) => r.json()).then(([rid]) => done(rid), (e) => done(String(e)));`,
    );
    expect(typeof rid).toBe("number");
    await app.invoke("plugin:menu|popup", { rid, kind: "Menu", window: null, at: null });

    // Like a user: move onto the first entry and click it.
    spawnSync("xdotool", ["mousemove_relative", "--sync", "30", "12"], { env });
    spawnSync("xdotool", ["click", "1"], { env });
    const chosen = await until(async () => {
      const seen = await app.execute<string[]>("return window.__chosen;");
      return seen.length > 0 && seen;
    }, "the chosen entry");
    expect(chosen).toEqual(["rename"]);
  });
});
