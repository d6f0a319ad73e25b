import { readFileSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import type { Page } from "playwright-core";
import { projectRoot } from "./paths";

const documentStart = readFileSync(`${projectRoot}/shell/core/document_start.js`, "utf8");

/** One host command call as the page sent it. */
export interface HostCall {
  command: string;
  /** The JSON arguments, or for a raw call the `{path, options}` record beside the body. */
  args: Record<string, unknown>;
  /** The raw body of a raw call. */
  body?: Buffer;
  key: string | undefined;
  /** What the fake host answered (resolved value, or the thrown error value). */
  answer?: unknown;
}

/** Answers one command; a thrown value becomes the host's error answer (status 400). */
export type HostHandler = (args: Record<string, unknown>, call: HostCall) => unknown;

export type HostHandlers = Record<string, HostHandler>;

/** An answer of raw bytes (application/octet-stream). */
export class RawAnswer {
  constructor(readonly bytes: Uint8Array) {}
}

export const fakeInvokeKey = "f".repeat(64);

let nextMenuRid = 100;

/** Answers every page gets unless a test gives its own: no update, menus that build and pop up. */
export const defaultHandlers: HostHandlers = {
  "plugin:updater|check": () => null,
  "plugin:menu|new": () => {
    const rid = nextMenuRid++;
    return [rid, `menu-${rid}`];
  },
  "plugin:menu|popup": () => null,
  "plugin:resources|close": () => null,
};

/** A channel reference as it travels in arguments. */
export interface ChannelRef {
  __channel__: number;
}

export function isChannelRef(value: unknown): value is ChannelRef {
  return typeof value === "object" && value !== null && typeof (value as ChannelRef).__channel__ === "number";
}

/** The path under the page's origin where every fake host of a session takes its calls. */
export const hostPathPrefix = "/__tv_ipc__/";

/**
 * Stands in for the host: installs the document-start object before the page's scripts,
 * records every call and answers it with the test's handlers.
 *
 * Calls arrive as ordinary requests to the page's own server under the host's base, which
 * names the host: a document of an earlier test that is still winding down never reaches
 * the host of the next one.
 */
export class FakeHost {
  readonly calls: HostCall[] = [];
  handlers: HostHandlers;
  #waiters: Array<{ test: (call: HostCall) => boolean; done: (call: HostCall) => void }> = [];

  constructor(
    readonly page: Page,
    readonly origin: string,
    handlers: HostHandlers = {},
    /** Part of the base path, unique per host of a page. */
    readonly name = "host",
  ) {
    this.handlers = { ...defaultHandlers, ...handlers };
  }

  get base(): string {
    return `${this.origin}${hostPathPrefix}${this.name}/`;
  }

  /** Adds the host's own document-start script, filled in for this host; dispose of it before another host takes the page. */
  async install(): Promise<{ dispose(): Promise<void> }> {
    return this.page.addInitScript({
      content: `(function (__TV_INVOKE_KEY__, __TV_CALL_BASE__, __TV_PROTOCOL__, __TV_HOST__) {
        ${documentStart}
      })(${JSON.stringify(fakeInvokeKey)}, ${JSON.stringify(this.base)}, location.protocol, location.host);`,
    });
  }

  /** Sets or replaces the answer of one command. */
  on(command: string, handler: HostHandler): void {
    this.handlers[command] = handler;
  }

  callsOf(command: string): HostCall[] {
    return this.calls.filter((call) => call.command === command);
  }

  /** Resolves with the first call (already made or coming) that matches. */
  waitForCall(command: string, test: (call: HostCall) => boolean = () => true): Promise<HostCall> {
    const match = (call: HostCall) => call.command === command && test(call);
    const made = this.calls.find(match);
    if (made) return Promise.resolve(made);
    return new Promise((done) => this.#waiters.push({ test: match, done }));
  }

  /** Sends a message on a page channel, as the host does with evaluate_javascript. */
  async send(channel: number | ChannelRef, message: unknown): Promise<void> {
    const id = typeof channel === "number" ? channel : channel.__channel__;
    await this.page.evaluate(
      ([channelId, payload]) => window.__TV_IPC__?.deliver(channelId as number, payload),
      [id, message] as const,
    );
  }

  /** Takes one call from the page's server: path under the base, headers and body. */
  async answer(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const body = await new Promise<Buffer>((done, fail) => {
      const chunks: Buffer[] = [];
      request.on("data", (chunk: Buffer) => chunks.push(chunk));
      request.on("end", () => done(Buffer.concat(chunks)));
      request.on("error", fail);
    });
    const call = this.#record(request, body);
    this.calls.push(call);
    this.#waiters = this.#waiters.filter((waiter) => {
      if (!waiter.test(call)) return true;
      waiter.done(call);
      return false;
    });
    const reply = (status: number, contentType: string, bytes: Buffer) => {
      if (!response.destroyed) response.writeHead(status, { "Content-Type": contentType, "Cache-Control": "no-store" }).end(bytes);
    };
    const json = (status: number, value: unknown) => reply(status, "application/json", Buffer.from(JSON.stringify(value ?? null)));
    if (call.key !== fakeInvokeKey) return json(403, "invalid invoke key");
    const handler = this.handlers[call.command];
    if (!handler) return json(400, `Command ${call.command} not found`);
    try {
      const value = await handler(call.args, call);
      call.answer = value;
      if (value instanceof RawAnswer) return reply(200, "application/octet-stream", Buffer.from(value.bytes));
      return json(200, value);
    } catch (error) {
      call.answer = error instanceof Error ? error.message : error;
      return json(400, call.answer);
    }
  }

  #record(request: IncomingMessage, body: Buffer): HostCall {
    const url = new URL(request.url ?? "/", this.origin);
    const command = decodeURIComponent(url.pathname.slice(new URL(this.base).pathname.length));
    const header = (name: string) => {
      const value = request.headers[name];
      return Array.isArray(value) ? value.join(", ") : value;
    };
    const key = header("x-tv-invoke-key");
    if (header("content-type")?.startsWith("application/octet-stream")) {
      const beside = header("x-tv-args") ? JSON.parse(decodeURIComponent(header("x-tv-args")!)) : {};
      return { command, args: beside, body, key };
    }
    const text = body.toString("utf8");
    return { command, args: text ? JSON.parse(text) : {}, key };
  }
}
