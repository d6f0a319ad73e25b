import { readFileSync } from "node:fs";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Channel, HostUnavailableError, invoke, invokeRaw, type HostIpc } from "./bridge";

// The host's own document-start script, run for a page of our origin.
const documentStart = readFileSync(new URL("../../../shell/core/document_start.js", import.meta.url), "utf8");

function documentStartObject(key: string, base: string): HostIpc {
  const page: { __TV_IPC__?: HostIpc } = {};
  const location = { protocol: "tolvane:", host: "localhost" };
  new Function("__TV_INVOKE_KEY__", "__TV_CALL_BASE__", "__TV_PROTOCOL__", "__TV_HOST__", "window", "location", documentStart)(
    key, base, location.protocol, location.host, page, location,
  );
  return page.__TV_IPC__!;
}

type Sent = { url: string; headers: Record<string, string>; body: unknown };

let sent: Sent[];
let answer: () => Response;
let ipc: HostIpc;

beforeEach(() => {
  sent = [];
  answer = () => new Response("null", { status: 200, headers: { "Content-Type": "application/json" } });
  ipc = documentStartObject("k".repeat(64), "tolvane://localhost/__tv_ipc__/");
  vi.stubGlobal("window", { __TV_IPC__: ipc });
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    sent.push({ url, headers: init.headers as Record<string, string>, body: init.body });
    return answer();
  });
});

afterEach(() => vi.unstubAllGlobals());

describe("invoke", () => {
  it("posts JSON arguments with the invoke key and sends channels as references", async () => {
    const onEvent = new Channel();
    await invoke("plugin:updater|download_and_install", { onEvent, rid: 7 });
    expect(sent).toHaveLength(1);
    expect(sent[0].url).toBe("tolvane://localhost/__tv_ipc__/plugin%3Aupdater%7Cdownload_and_install");
    expect(sent[0].headers["X-TV-Invoke-Key"]).toBe(ipc.key);
    expect(sent[0].headers["Content-Type"]).toBe("application/json");
    expect(JSON.parse(sent[0].body as string)).toEqual({ onEvent: { __channel__: onEvent.id }, rid: 7 });
  });

  it("sends an empty record when no arguments are given", async () => {
    await invoke("plugin:updater|check");
    expect(sent[0].body).toBe("{}");
  });

  it.each([
    ["a JSON value", 200, "application/json", '{"available":false}', { resolves: { available: false } }],
    ["JSON null", 200, "application/json", "null", { resolves: null }],
    ["an error text", 400, "application/json", '"Command plugin:x|y not found"', { rejects: "Command plugin:x|y not found" }],
    ["an error record", 400, "application/json", '{"kind":"io"}', { rejects: { kind: "io" } }],
    ["a refusal", 403, "application/json", '"invalid invoke key"', { rejects: "invalid invoke key" }],
    ["a plain-text failure", 500, "text/plain", "boom", { rejects: "boom" }],
  ] as const)("settles with %s", async (_name, status, type, body, outcome) => {
    answer = () => new Response(body, { status, headers: { "Content-Type": type } });
    const call = invoke("plugin:x|y");
    if ("resolves" in outcome) await expect(call).resolves.toEqual(outcome.resolves);
    else await expect(call).rejects.toEqual(outcome.rejects);
  });

  it("resolves raw answers as bytes", async () => {
    answer = () => new Response(new Uint8Array([1, 2, 3]), { headers: { "Content-Type": "application/octet-stream" } });
    const bytes = await invoke<ArrayBuffer>("plugin:fs|read_file", { path: "/x" });
    expect([...new Uint8Array(bytes)]).toEqual([1, 2, 3]);
  });

  it("rejects when the transport fails", async () => {
    vi.stubGlobal("fetch", async () => {
      throw new TypeError("Load failed");
    });
    await expect(invoke("plugin:x|y")).rejects.toThrow("Load failed");
  });

  it("rejects without a host", async () => {
    vi.stubGlobal("window", {});
    await expect(invoke("plugin:x|y")).rejects.toBeInstanceOf(HostUnavailableError);
  });
});

describe("invokeRaw", () => {
  it("sends only the viewed bytes and puts path and options beside them", async () => {
    const whole = new Uint8Array([9, 9, 1, 2, 3, 9]);
    await invokeRaw("plugin:fs|write_file", whole.subarray(2, 5), { path: "/tmp/ä b.png", options: { append: false } });
    const { headers, body } = sent[0];
    expect(headers["Content-Type"]).toBe("application/octet-stream");
    expect(JSON.parse(decodeURIComponent(headers["X-TV-Args"]))).toEqual({ path: "/tmp/ä b.png", options: { append: false } });
    expect([...(body as Uint8Array)]).toEqual([1, 2, 3]);
  });

  it("sends empty options when none are given", async () => {
    await invokeRaw("plugin:fs|write_file", new ArrayBuffer(1), { path: "/a" });
    expect(JSON.parse(decodeURIComponent(sent[0].headers["X-TV-Args"]))).toEqual({ path: "/a", options: {} });
  });
});

describe("Channel", () => {
  it("takes fresh ids from the host registry", () => {
    const a = new Channel();
    const b = new Channel();
    expect(b.id).toBe(a.id + 1);
    expect(ipc.nextChannelId).toBe(a.id + 2);
    expect(ipc.channels.has(a.id) && ipc.channels.has(b.id)).toBe(true);
  });

  it("numbers each page's channels from a point of its own, far below the unsafe integers", () => {
    // A host message meant for a channel of an earlier page must find none in the next page.
    const starts = Array.from({ length: 20 }, () => documentStartObject("k".repeat(64), "tolvane://localhost/__tv_ipc__/").nextChannelId);
    expect(new Set(starts).size).toBe(starts.length);
    for (const start of starts) {
      expect(Number.isSafeInteger(start) && start >= 1 && start <= 2 ** 52).toBe(true);
    }
  });

  it("hands messages over in send order, also those that came before the handler", () => {
    const channel = new Channel<number>();
    const seen: number[] = [];
    ipc.deliver(channel.id, 1);
    ipc.deliver(channel.id, 2);
    channel.onmessage = (m) => seen.push(m);
    ipc.deliver(channel.id, 3);
    expect(seen).toEqual([1, 2, 3]);
  });

  it("drops messages after close", () => {
    const seen: unknown[] = [];
    const channel = new Channel((m) => seen.push(m));
    channel.close();
    ipc.deliver(channel.id, "late");
    expect(seen).toEqual([]);
    expect(ipc.channels.has(channel.id)).toBe(false);
  });
});
