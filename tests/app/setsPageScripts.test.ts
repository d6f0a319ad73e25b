// The page scripts of the opener and dialog sets, run in Chromium against a page with a fake host bridge.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chromium, type Browser, type Page } from "playwright-core";

const root = resolve(__dirname, "../..");
const linkClickScript = readFileSync(resolve(root, "shell/sets/opener/link_click.js"), "utf8");
const alertConfirmScript = readFileSync(resolve(root, "shell/sets/dialog/alert_confirm.js"), "utf8");
const documentStartScript = readFileSync(resolve(root, "shell/core/document_start.js"), "utf8");

const origin = "http://app.test";
const page_html = `<!doctype html><html><body>
<a id="blank" href="https://example.com/x?q=1" target="_blank">blank</a>
<a id="plain" href="https://example.com/plain">plain</a>
<a id="own" href="${origin}/other" target="_blank">own</a>
<a id="file" href="file:///etc/passwd" target="_blank">file</a>
<a id="mail" href="mailto:someone@example.com" target="_blank">mail</a>
<a id="tel" href="tel:+4912345" target="_blank">tel</a>
<a id="ftp" href="ftp://example.com/f" target="_blank">ftp</a>
<a id="nohref" target="_blank">no address</a>
<a id="nested" href="http://example.org/n" target="_blank"><span id="inner">inner</span></a>
<a id="handled" href="https://example.com/h" target="_blank">handled</a>
</body></html>`;

type Call = { command: string; args: unknown; key: string | null };

let browser: Browser;
let page: Page;

// A fake host behind the host's own document-start script: fetch records each call synchronously,
// so a test sees at once whether a call was made.
const fakeHost = `
  (function (__TV_INVOKE_KEY__, __TV_CALL_BASE__, __TV_PROTOCOL__, __TV_HOST__) {
    ${documentStartScript}
  })("k".repeat(64), "${origin}/__tv_ipc__/", location.protocol, location.host);
  window.__calls = [];
  window.__confirmAnswer = false;
  window.fetch = (url, init) => {
    const command = decodeURIComponent(String(url).slice(window.__TV_IPC__.base.length));
    window.__calls.push({ command, args: JSON.parse(init.body), key: init.headers["X-TV-Invoke-Key"] ?? null });
    const answer = command === "plugin:dialog|confirm" ? window.__confirmAnswer : null;
    return Promise.resolve(new Response(JSON.stringify(answer), { headers: { "Content-Type": "application/json" } }));
  };`;

beforeAll(async () => {
  browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
    ],
  });
  page = await browser.newPage();
  await page.route(`${origin}/**`, (route) =>
    route.fulfill({ status: 200, contentType: "text/html", body: page_html }),
  );
  await page.addInitScript(fakeHost);
  await page.addInitScript(linkClickScript);
  await page.addInitScript(alertConfirmScript);
  await page.goto(`${origin}/index.html`);
  // Runs after the link-click handler: records its verdict and keeps the test page from navigating.
  await page.evaluate(() => {
    const w = window as unknown as { lastDefaultPrevented: boolean | null };
    w.lastDefaultPrevented = null;
    window.addEventListener("click", (e) => {
      w.lastDefaultPrevented = e.defaultPrevented;
      e.preventDefault();
    });
    document.getElementById("handled")!.addEventListener("click", (e) => e.preventDefault());
  });
});

afterAll(async () => {
  await browser?.close();
});

async function takeCalls(): Promise<Call[]> {
  return page.evaluate(() => {
    const w = window as unknown as { __calls: Call[] };
    const taken = w.__calls;
    w.__calls = [];
    return taken;
  });
}

type Click = { id: string; button?: number; ctrlKey?: boolean; shiftKey?: boolean; altKey?: boolean; metaKey?: boolean };

async function click(c: Click): Promise<{ opened: unknown[]; defaultPrevented: boolean | null }> {
  await takeCalls();
  const defaultPrevented = await page.evaluate((c) => {
    const { id, ...init } = c;
    document.getElementById(id)!.dispatchEvent(
      new MouseEvent("click", { bubbles: true, cancelable: true, composed: true, button: 0, ...init }),
    );
    return (window as unknown as { lastDefaultPrevented: boolean | null }).lastDefaultPrevented;
  }, c);
  const calls = await takeCalls();
  return { opened: calls.filter((x) => x.command === "plugin:opener|open_url").map((x) => x.args), defaultPrevented };
}

describe("link-click page script", () => {
  const opens: [string, Click, string][] = [
    ["a plain click on a foreign link with target _blank", { id: "blank" }, "https://example.com/x?q=1"],
    ["Ctrl on a foreign link without target", { id: "plain", ctrlKey: true }, "https://example.com/plain"],
    ["Shift on a foreign link without target", { id: "plain", shiftKey: true }, "https://example.com/plain"],
    ["a mailto: link", { id: "mail" }, "mailto:someone@example.com"],
    ["a tel: link", { id: "tel" }, "tel:+4912345"],
    ["a click on an element inside the link", { id: "inner" }, "http://example.org/n"],
  ];
  it.each(opens)("opens %s in the system's handler", async (_name, c, url) => {
    const r = await click(c);
    expect(r.opened).toEqual([{ url }]);
    expect(r.defaultPrevented).toBe(true);
  });

  const keeps: [string, Click][] = [
    ["a plain click on a foreign link without target", { id: "plain" }],
    ["Alt held", { id: "blank", altKey: true }],
    ["Meta held", { id: "blank", metaKey: true }],
    ["the middle button", { id: "blank", button: 1 }],
    ["a link to the page's own origin", { id: "own" }],
    ["a file: address", { id: "file" }],
    ["an ftp: address", { id: "ftp" }],
    ["a link without address", { id: "nohref" }],
  ];
  it.each(keeps)("keeps the default behaviour for %s", async (_name, c) => {
    const r = await click(c);
    expect(r.opened).toEqual([]);
    expect(r.defaultPrevented).toBe(false);
  });

  it("leaves a click alone that the page has already handled", async () => {
    const r = await click({ id: "handled" });
    expect(r.opened).toEqual([]);
  });

  it("sends the per-run invoke key with the call", async () => {
    await takeCalls();
    await page.evaluate(() => document.getElementById("blank")!.click());
    expect((await takeCalls())[0].key).toBe("k".repeat(64));
  });
});

describe("alert and confirm page script", () => {
  it("alert sends a message dialog with the text and returns at once", async () => {
    await takeCalls();
    const returned = await page.evaluate(() => String(window.alert(42)));
    expect(returned).toBe("undefined");
    expect(await takeCalls()).toEqual([{ command: "plugin:dialog|message", args: { message: "42" }, key: "k".repeat(64) }]);
  });

  it.each([true, false])("confirm yields the host's answer %s", async (answer) => {
    await takeCalls();
    await page.evaluate((a) => {
      (window as unknown as { __confirmAnswer: boolean }).__confirmAnswer = a;
    }, answer);
    const result = await page.evaluate(() => window.confirm("Sure?") as unknown as Promise<boolean>);
    expect(result).toBe(answer);
    expect((await takeCalls()).map((c) => [c.command, c.args])).toEqual([["plugin:dialog|confirm", { message: "Sure?" }]]);
  });
});
