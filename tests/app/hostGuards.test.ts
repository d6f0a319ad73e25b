// The running host keeps its window, its page and its origin whatever the page or a server
// sends: deeply nested JSON, calls without the key, navigations away, frames of other origins
// and a web process that dies.
import { spawnSync } from "node:child_process";
import { createServer, type Server } from "node:http";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hostBinary, until, useHostApp } from "./harness";

const greeting = (name: string) => `Hello, ${name}! You've been greeted from the Tolvane Ventrel host.`;
const tooDeep = "the call's arguments nest deeper than 256 levels";

type Shape = "arrays" | "objects" | "mixed";

/** A JSON value of exactly `depth` nested arrays and objects. */
function nested(shape: Shape, depth: number): string {
  const opens: string[] = [];
  const closes: string[] = [];
  for (let level = 0; level < depth; level++) {
    const array = shape === "arrays" || (shape === "mixed" && level % 2 === 0);
    opens.push(array ? "[" : '{"a":');
    closes.push(array ? "]" : "}");
  }
  return opens.join("") + "1" + closes.reverse().join("");
}

const scriptedHost = resolve(dirname(hostBinary()), "tolvane-ventrel-scripted-dialogs");

describe("the running host under hostile input", () => {
  const app = useHostApp();

  it("refuses JSON nested beyond 256 levels in the body and the header, and keeps running", async () => {
    const json = { "Content-Type": "application/json" };
    // The outer arguments object is one level, so a value of depth d makes d + 1 levels.
    const cases: Array<[Shape, number, boolean]> = [
      ["arrays", 1, true],
      ["objects", 255, true],
      ["mixed", 255, true],
      ["arrays", 256, false],
      ["objects", 256, false],
      ["mixed", 1_000, false],
      ["arrays", 30_000, false],
      ["objects", 30_000, false],
      ["mixed", 100_000, false],
    ];
    for (const [shape, depth, accepted] of cases) {
      const what = `${shape} ${depth + 1} levels`;
      // A key after the deep value makes the object grow once the value is in place.
      const body = `{"deep":${nested(shape, depth)},"name":"x"}`;
      const answer = await app.call("greet", { body, headers: json });
      expect([what, "body", answer.status, answer.body]).toEqual(
        accepted ? [what, "body", 200, greeting("x")] : [what, "body", 400, tooDeep],
      );
      if (depth > 30_000) continue;
      const beside = `{"path":"/tmp/x","options":${nested(shape, depth)},"name":"x"}`;
      const raw = await app.call("greet", {
        body: [1, 2, 3],
        headers: { "Content-Type": "application/octet-stream", "X-TV-Args": encodeURIComponent(beside) },
      });
      expect([what, "header", raw.status, String(raw.body).includes("bytes payload")]).toEqual([
        what,
        "header",
        400,
        accepted,
      ]);
      if (!accepted) expect(raw.body).toBe("the X-TV-Args header nests deeper than 256 levels");
    }
    expect(await app.invoke("greet", { name: "still here" })).toBe(greeting("still here"));
  });

  it("refuses deeply nested submenus and still builds a menu within the limit", async () => {
    // Each submenu adds an item object and its list of items.
    const submenus = (levels: number) =>
      `{"kind":"Menu","options":{"items":` + '[{"text":"level","items":'.repeat(levels) + '[{"text":"leaf"}]' + "}]".repeat(levels) + "}}";
    const json = { "Content-Type": "application/json" };
    const built = await app.call("plugin:menu|new", { body: submenus(100), headers: json });
    expect(built.status).toBe(200);
    expect(typeof (built.body as [number, string])[0]).toBe("number");
    const deep = await app.call("plugin:menu|new", { body: submenus(20_000), headers: json });
    expect([deep.status, deep.body]).toEqual([400, tooDeep]);
    expect(await app.invoke("greet", { name: "menus" })).toBe(greeting("menus"));
  });

  it("refuses a call without the key before its body is read", async () => {
    // 60 MB that nobody may send: the answer comes without the host reading them.
    const keyless = await app.call("greet", {
      key: null,
      zeroBytes: 60 * 1000 * 1000,
      headers: { "Content-Type": "application/octet-stream", "X-TV-Args": "%7B%7D" },
    });
    expect([keyless.status, keyless.body]).toEqual([403, "the call carries no valid invoke key"]);
    expect(await app.invoke("greet", { name: "after" })).toBe(greeting("after"));
  });

  it("serves a GET under the call prefix like any path that names no file", async () => {
    const page = await app.fetchAsset("/index.html");
    for (const path of ["/__tv_ipc__/greet", "/__tv_ipc__/"]) {
      const answer = await app.fetchAsset(path);
      expect([path, answer.status, answer.contentType, answer.text === page.text]).toEqual([path, 200, "text/html", true]);
    }
  });
});

describe("the page stays on the application's own origin", () => {
  let server: Server;
  let foreign = "";
  const requests: string[] = [];

  beforeAll(async () => {
    server = createServer((request, response) => {
      requests.push(request.url ?? "");
      response.writeHead(200, { "Content-Type": "text/html" });
      response.end("<!doctype html><title>foreign</title><p>foreign page</p>");
    });
    await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
    const address = server.address();
    foreign = `http://127.0.0.1:${typeof address === "object" && address ? address.port : 0}/`;
  });

  afterAll(async () => {
    await new Promise((done) => server?.close(done));
  });

  const app = useHostApp();

  /** Marks the current document, runs the attempt, then loads a frame of our own as a later event. */
  async function attempt(script: string): Promise<void> {
    await app.execute("window.__kept = 'still the same page';");
    await app.execute(script);
    await app.session.executeAsync(
      `const [done] = arguments;
      const frame = document.createElement("iframe");
      frame.onload = () => { frame.remove(); done(true); };
      frame.src = "tolvane://localhost/index.txt";
      document.body.appendChild(frame);`,
    );
  }

  async function expectSamePage(what: string): Promise<void> {
    expect([what, await app.session.url()]).toEqual([what, "tolvane://localhost/index.html"]);
    expect([what, await app.execute("return window.__kept;")]).toEqual([what, "still the same page"]);
  }

  it("refuses to take the main frame to another origin", async () => {
    const attempts: Array<[string, string]> = [
      ["http by script", `location.href = ${JSON.stringify(foreign)};`],
      ["http by a plain link", `const a = document.createElement("a"); a.href = ${JSON.stringify(foreign + "link")}; document.body.appendChild(a); a.click(); a.remove();`],
      ["http by a form", `const f = document.createElement("form"); f.method = "post"; f.action = ${JSON.stringify(foreign + "form")}; document.body.appendChild(f); f.submit();`],
      ["another host of our scheme", `location.href = "tolvane://evil/index.html";`],
      ["a data address", `location.href = "data:text/html,<p>data</p>";`],
      ["a file address", `location.href = "file:///etc/hostname";`],
      ["a new window", `window.open(${JSON.stringify(foreign + "window")});`],
    ];
    for (const [what, script] of attempts) {
      await attempt(script);
      await expectSamePage(what);
    }
    expect(requests).toEqual([]);
    expect(await app.invoke("greet", { name: "home" })).toBe(greeting("home"));
  });

  it("brings back the page when the main frame is emptied", async () => {
    await app.execute("window.__kept = 'before the blank page';");
    await app.execute(`location.href = "about:blank";`);
    await app.waitForPage();
    expect(await app.session.url()).toBe("tolvane://localhost/index.html");
    // The page comes back from the back-forward cache, with everything it held.
    expect(await app.execute("return window.__kept ?? null;")).toBe("before the blank page");
    expect(await app.invoke("greet", { name: "back" })).toBe(greeting("back"));
  });

  it("still lets the page go to its own addresses", async () => {
    await app.execute(`location.href = "tolvane://localhost/index.html?again";`);
    await app.waitForPage();
    expect(await app.session.url()).toBe("tolvane://localhost/index.html?again");
    await app.session.navigate("tolvane://localhost/index.html");
    await app.waitForPage();
  });

  it("reloads the page when its web process dies", async () => {
    await app.execute("window.__kept = 'before the crash';");
    const webProcesses = () =>
      spawnSync("pgrep", ["-P", String(app.hostPid()), "-f", "WebKitWebProcess"], { encoding: "utf8" })
        .stdout.split("\n")
        .filter(Boolean);
    const crashed = webProcesses();
    expect(crashed).not.toEqual([]);
    for (const pid of crashed) process.kill(Number(pid), "SIGKILL");
    // The driver ends its session with the page; a new one reaches the same host once the page
    // has a web process again.
    await until(() => webProcesses().some((pid) => !crashed.includes(pid)), "a new web process");
    await app.reattach();
    await app.waitForPage();
    expect(await app.execute("return window.__kept ?? null;")).toBeNull();
    expect(await app.invoke("greet", { name: "again" })).toBe(greeting("again"));
  });
});

// The scripted host logs each native dialog, so a command that ran leaves a trace.
describe.skipIf(!existsSync(scriptedHost))("calls from frames of another origin", () => {
  let dialogs: string;
  const dialogLog = () =>
    existsSync(join(dialogs, "log.jsonl"))
      ? readFileSync(join(dialogs, "log.jsonl"), "utf8").trim().split("\n").filter(Boolean).map((l) => JSON.parse(l).message)
      : [];

  beforeAll(() => {
    dialogs = mkdtempSync(join(tmpdir(), "tv-frame-dialogs-"));
  });

  afterAll(() => {
    rmSync(dialogs, { recursive: true, force: true });
  });

  const app = useHostApp(() => ({ binary: scriptedHost, env: { TV_TEST_DIALOG_DIR: dialogs } }));

  /** A call from a frame that got the key from the page; resolves when the frame's fetch settles. */
  function callFromFrame(sandboxed: boolean, command: string, args: unknown): Promise<string> {
    return app.session.executeAsync<string>(
      `const [sandboxed, command, args, done] = arguments;
      const frame = document.createElement("iframe");
      if (sandboxed) frame.sandbox = "allow-scripts";
      frame.srcdoc = "<script>onmessage = (e) => fetch(e.data.url, { method: 'POST', headers: { 'X-TV-Invoke-Key': e.data.key, 'Content-Type': 'application/json' }, body: e.data.body })" +
        ".then((r) => r.text().then((t) => parent.postMessage('answered ' + r.status + ' ' + t, '*')), () => parent.postMessage('failed', '*'));</" + "script>";
      addEventListener("message", function heard(event) {
        if (event.source !== frame.contentWindow) return;
        removeEventListener("message", heard);
        frame.remove();
        done(String(event.data));
      });
      frame.onload = () => frame.contentWindow.postMessage({ url: window.__TV_IPC__.base + encodeURIComponent(command), key: window.__TV_IPC__.key, body: JSON.stringify(args) }, "*");
      document.body.appendChild(frame);`,
      [sandboxed, command, args],
    );
  }

  it("judges the caller by the frame that calls, not by the top-level page", async () => {
    // A frame of our own origin counts as the page itself: its call runs and answers.
    expect(await callFromFrame(false, "plugin:dialog|message", { message: "from our own frame" })).toBe("answered 200 false");
    // A sandboxed frame has an opaque origin. Its answer never reaches it (the answer is only
    // for our origin), so the dialog log tells whether the command ran.
    expect(await callFromFrame(true, "plugin:dialog|message", { message: "from a sandboxed frame" })).toBe("failed");
    await app.invoke("plugin:dialog|message", { message: "from the page" });
    expect(dialogLog()).toEqual(["from our own frame", "from the page"]);
  });
});
