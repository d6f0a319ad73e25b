// The built host under WebKitWebDriver: its window, the page from the embedded file table, host
// calls through the page's bridge and how the process ends.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { displayEnvironment, failingContextBinary, HostApp, hostBinary, useHostApp } from "./harness";

const greeting = (name: string) => `Hello, ${name}! You've been greeted from the Tolvane Ventrel host.`;

describe("the running host", () => {
  const app = useHostApp();

  it("opens the window main titled Tolvane Ventrel at 1000 x 650", async () => {
    const native = app.nativeWindow("Tolvane Ventrel");
    expect(native).toBeDefined();
    expect([native!.width, native!.height]).toEqual([1000, 650]);
    expect(await app.execute("return [window.innerWidth, window.innerHeight];")).toEqual([1000, 650]);
    await app.screenshot("host-window");
  });

  it("shows the 32 x 32 badge as the window icon", () => {
    const native = app.nativeWindow("Tolvane Ventrel")!;
    // _NET_WM_ICON starts with width and height, then one ARGB number a pixel.
    const values = app.nativeProperty(native.id, "_NET_WM_ICON").split("=")[1].split(",").map((v) => Number(v.trim()));
    expect(values.slice(0, 2)).toEqual([32, 32]);
    expect(values.length).toBe(2 + 32 * 32);
    expect(values[2] >>> 24).toBe(0); // a transparent corner
    const centreTop = values[2 + 4 * 32 + 16];
    expect(centreTop >>> 24).toBe(255);
  });

  it("cannot be made smaller than 600 x 400 and stays resizable", async () => {
    const small = await app.session.setWindowRect({ width: 300, height: 200 });
    expect([small.width, small.height]).toEqual([600, 400]);
    const large = await app.session.setWindowRect({ width: 1100, height: 700 });
    expect([large.width, large.height]).toEqual([1100, 700]);
    await app.session.setWindowRect({ width: 1000, height: 650 });
  });

  it("shows the page served from the embedded file table", async () => {
    expect(await app.session.url()).toBe("tolvane://localhost/index.html");
    const page = await app.fetchAsset("/index.html");
    expect(page.status).toBe(200);
    expect(page.contentType).toBe("text/html");
    expect(page.headers["access-control-allow-origin"]).toBe("tolvane://localhost");
    expect(page.headers["content-security-policy"]).toBeUndefined();
    expect(await app.execute("return document.documentElement.outerHTML.length > 0 && !!document.body;")).toBe(true);
  });

  it("answers unknown paths with the page and keeps the other files' types", async () => {
    const page = await app.fetchAsset("/index.html");
    const cases: Array<[string, number, string, boolean]> = [
      ["/", 200, "text/html", true],
      ["/index.html?x=1#top", 200, "text/html", true],
      ["/no/such/file.js", 200, "text/html", true],
      ["/INDEX.HTML", 200, "text/html", true],
      ["/404", 200, "text/html", false],
      ["/index.txt", 200, "text/plain", false],
    ];
    for (const [path, status, type, isPage] of cases) {
      const answer = await app.fetchAsset(path);
      expect([path, answer.status, answer.contentType]).toEqual([path, status, type]);
      expect([path, answer.text === page.text]).toEqual([path, isPage]);
    }
    const sheet = await app.execute<string | null>(
      "const l = document.querySelector('link[rel=stylesheet]'); return l ? new URL(l.href).pathname : null;",
    );
    if (sheet) {
      const direct = await app.fetchAsset(sheet);
      expect(direct.contentType).toBe("text/css");
      const variants = [
        sheet + "/",
        "/" + sheet.slice(1).replaceAll("/", "%2F"),
        "/" + sheet.slice(1).replaceAll("/", "\\"),
        sheet.replace("/static/", "//static//"),
      ];
      for (const variant of variants) {
        const answer = await app.fetchAsset("tolvane://localhost" + variant);
        expect([variant, answer.contentType, answer.text === direct.text]).toEqual([variant, "text/css", true]);
      }
    }
  });

  it("answers greet through the page's bridge", async () => {
    expect(await app.invoke("greet", { name: "world" })).toBe(greeting("world"));
    expect(await app.invoke("greet", { name: "" })).toBe(greeting(""));
    expect(await app.invoke("greet", { name: " 測定 " })).toBe(greeting(" 測定 "));
  });

  it("rejects greet with wrong arguments with the argument reader's texts", async () => {
    await expect(app.invoke("greet", {})).rejects.toThrow(
      "invalid args `name` for command `greet`: command greet missing required key name",
    );
    await expect(app.invoke("greet", { name: 5 })).rejects.toThrow(
      "invalid args `name` for command `greet`: invalid type: integer `5`, expected a borrowed string",
    );
    const raw = await app.call("greet", {
      body: [1, 2, 3],
      headers: { "Content-Type": "application/octet-stream", "X-TV-Args": encodeURIComponent("{}") },
    });
    expect(raw.status).toBe(400);
    expect(raw.body).toBe(
      "invalid args `name` for command `greet`: command greet expected a value for key name but the IPC call used a bytes payload",
    );
  });

  it("rejects names nobody handles with Command {} not found", async () => {
    for (const name of ["Greet", "greet ", "no_such_command"]) {
      await expect(app.invoke(name, { name: "x" })).rejects.toThrow(`Command ${name} not found`);
    }
  });

  it("refuses a call without the invoke key and runs nothing", async () => {
    const withoutKey = await app.call("greet", { key: null, body: JSON.stringify({ name: "a" }) });
    expect(withoutKey.status).toBe(403);
    const wrongKey = await app.call("greet", { key: "0".repeat(64), body: JSON.stringify({ name: "a" }) });
    expect(wrongKey.status).toBe(403);
    expect(JSON.stringify(wrongKey.body)).not.toContain("Hello");
  });

  it("answers malformed calls with an error and keeps running", async () => {
    const json = { "Content-Type": "application/json" };
    const cases: Array<[string, Parameters<HostApp["call"]>[1]]> = [
      ["not JSON", { body: "{name: ", headers: json }],
      ["an array", { body: "[1,2]", headers: json }],
      ["a byte call without X-TV-Args", { body: [1], headers: { "Content-Type": "application/octet-stream" } }],
      ["bad X-TV-Args", { body: [1], headers: { "Content-Type": "application/octet-stream", "X-TV-Args": "%7B" } }],
      ["an unknown content type", { body: "x", headers: { "Content-Type": "text/plain" } }],
      ["an oversized body", { zeroBytes: 64 * 1024 * 1024 + 1, headers: { "Content-Type": "application/octet-stream", "X-TV-Args": "%7B%7D" } }],
    ];
    for (const [what, options] of cases) {
      const answer = await app.call("greet", options);
      expect([what, answer.status]).toEqual([what, 400]);
      expect(typeof answer.body).toBe("string");
    }
    const nameless = await app.call("", { body: "{}", headers: json });
    expect(nameless.status).toBe(400);
    expect(await app.invoke("greet", { name: "still here" })).toBe(greeting("still here"));
  });

  it("keeps the web view's data in a folder named after the identifier", () => {
    expect(existsSync(join(app.workFolder, "data", "com.tolvane-ventrel.app"))).toBe(true);
  });

  it("records our own pages as the local origin", async () => {
    expect(await app.invoke("plugin:app|name")).toBe("Tolvane Ventrel");
    expect(await app.invoke("plugin:app|version")).toBe("1.0.3");
  });

  it("hands the invoke key to our own pages only", async () => {
    // Another origin can only appear in a frame, and its document never gets the key.
    const inFrame = await app.session.executeAsync<string>(
      `const [done] = arguments;
      const frame = document.createElement("iframe");
      frame.sandbox = "allow-scripts";
      frame.srcdoc = "<script>parent.postMessage(typeof window.__TV_IPC__, '*');</" + "script>";
      addEventListener("message", (event) => {
        if (event.source === frame.contentWindow) { frame.remove(); done(event.data); }
      });
      document.body.appendChild(frame);`,
    );
    expect(inFrame).toBe("undefined");
    // The main frame does not stay on another page: even the driver's navigation comes back.
    await app.session.navigate("about:blank");
    await app.waitForPage();
    expect(await app.session.url()).toBe("tolvane://localhost/index.html");
    expect(await app.invoke("greet", { name: "back" })).toBe(greeting("back"));
  });

  it("ends the process with exit code 0 when the window closes", async () => {
    expect(await app.closeAndWait()).toBe(0);
  });
});

// The failing-context host exists only in builds with the tests (TV_BUILD_TESTS=ON).
describe.skipIf(!existsSync(failingContextBinary()))("a host whose context cannot be built", () => {
  it("prints one line from start-up, shows no window and exits with 101", async () => {
    const env = { ...process.env, ...(await displayEnvironment()) };
    const result = spawnSync(failingContextBinary(), [], { env, encoding: "utf8", timeout: 20_000 });
    expect(result.status).toBe(101);
    const lines = result.stderr.trimEnd().split("\n");
    // The context thread's own report first, then exactly one line from start-up.
    expect(lines[0]).toMatch(/^thread 'gen-app-context' panicked at .*configuration\.cpp:\d+:\d+:$/);
    expect(lines[1]).toMatch(/^called `Result::unwrap\(\)` on an `Err` value: /);
    expect(lines.slice(2)).toEqual(["error: the generated application context of Tolvane Ventrel failed during its creation"]);
    expect(result.stdout).toBe("");
    const windows = spawnSync("xdotool", ["search", "--name", "Tolvane Ventrel"], { env, encoding: "utf8" });
    expect(windows.stdout.trim()).toBe("");
  });
});

describe("a host that cannot build its application", () => {
  const runHost = (env: NodeJS.ProcessEnv) => spawnSync(hostBinary(), [], { env, encoding: "utf8", timeout: 30_000 });

  it("stops with 101 when there is no display", () => {
    const env: NodeJS.ProcessEnv = { ...process.env, GSETTINGS_BACKEND: "memory", NO_AT_BRIDGE: "1" };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const result = runHost(env);
    expect(result.status).toBe(101);
    expect(result.stderr).toMatch(/panicked at .*\n.*error while running the Tolvane Ventrel shell application: cannot open the display/);
  });

  it("stops with 101 and opens no window when the data folder cannot be created", async () => {
    const folder = mkdtempSync(join(tmpdir(), "tv-no-data-"));
    const blocker = join(folder, "file");
    writeFileSync(blocker, "a file where the data home should be");
    try {
      const env = { ...process.env, ...(await displayEnvironment()), XDG_DATA_HOME: blocker };
      const result = runHost(env);
      expect(result.status).toBe(101);
      expect(result.stderr).toContain("cannot create the web view's data folder");
      const windows = spawnSync("xdotool", ["search", "--name", "Tolvane Ventrel"], { env, encoding: "utf8" });
      expect(windows.stdout.trim()).toBe("");
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
