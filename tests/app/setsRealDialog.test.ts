// One smoke test of the application's own save dialog (a real GTK file chooser), answered the
// way a user would: typing the path and pressing Enter.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { hostBinary, until, useHostApp } from "./harness";

let files: string;

beforeAll(() => {
  files = mkdtempSync(join(tmpdir(), "tv-real-dialog-"));
});

afterAll(() => {
  rmSync(files, { recursive: true, force: true });
});

const app = useHostApp({ binary: hostBinary() });

function xdotool(...args: string[]): string {
  return spawnSync("xdotool", args, { env: app.environment, encoding: "utf8" }).stdout.trim();
}

it("the save dialog answers the path the user typed, and the write lands there", async () => {
  const main = app.nativeWindow("Tolvane Ventrel");
  expect(main).toBeDefined();
  await app.execute(`
    const ipc = window.__TV_IPC__;
    window.__picked = undefined;
    fetch(ipc.base + encodeURIComponent("plugin:dialog|save"), {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-TV-Invoke-Key": ipc.key },
      body: JSON.stringify({ options: { filters: [{ name: "SVG", extensions: ["svg"] }], defaultPath: "tnv-output-1.svg" } }),
    }).then((r) => r.json()).then((v) => { window.__picked = v; });
  `);
  // The page keeps running while the dialog is open.
  expect(await app.execute<number>("return 6 * 7;")).toBe(42);

  const dialog = await until(() => {
    const ids = xdotool("search", "--onlyvisible", "--name", ".").split("\n").filter(Boolean);
    return ids.find((id) => id !== main!.id && xdotool("getwindowname", id) !== "Tolvane Ventrel");
  }, "the save dialog", 30_000);
  const target = join(files, "typed.svg");
  xdotool("windowfocus", "--sync", dialog);
  xdotool("key", "--window", dialog, "ctrl+a");
  xdotool("type", "--window", dialog, "--delay", "5", target);
  xdotool("key", "--window", dialog, "Return");

  const picked = await until(async () => (await app.execute<string | null>("return window.__picked ?? null;")) ?? undefined, "the answer", 30_000);
  expect(picked).toBe(target);

  const write = await app.call("plugin:fs|write_text_file", {
    body: [...Buffer.from("<svg/>", "utf8")],
    headers: {
      "Content-Type": "application/octet-stream",
      "X-TV-Args": encodeURIComponent(JSON.stringify({ path: target, options: {} })),
    },
  });
  expect(write.status).toBe(200);
  expect(existsSync(target)).toBe(true);
  expect(readFileSync(target, "utf8")).toBe("<svg/>");
});
