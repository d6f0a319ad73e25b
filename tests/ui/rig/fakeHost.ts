import { readFileSync } from "node:fs";
import type { Page, Request, Route } from "playwright-core";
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

/**
 * Stands in for the host: installs the document-start object before the page's scripts,
 * records every call and answers it with the test's handlers.
 */
export class FakeHost {
  readonly calls: HostCall[] = [];
  handlers: HostHandlers;
  #waiters: Array<{ test: (call: HostCall) => boolean; done: (call: HostCall) => void }> = [];

  constructor(
    readonly page: Page,
    readonly origin: string,
    handlers: HostHandlers = {},
  ) {
    this.handlers = { ...defaultHandlers, ...handlers };
  }

  get base(): string {
    return `${this.origin}/__tv_ipc__/`;
  }

  async install(): Promise<void> {
    // The host's own document-start script, filled in for this origin.
    await this.page.addInitScript({
      content: `(function (__TV_INVOKE_KEY__, __TV_CALL_BASE__, __TV_PROTOCOL__, __TV_HOST__) {
        ${documentStart}
      })(${JSON.stringify(fakeInvokeKey)}, ${JSON.stringify(this.base)}, location.protocol, location.host);`,
    });
    await this.page.route(`${this.base}**`, (route) => this.#answer(route));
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

  #record(request: Request): HostCall {
    const url = new URL(request.url());
    const command = decodeURIComponent(url.pathname.slice("/__tv_ipc__/".length));
    const headers = request.headers();
    const key = headers["x-tv-invoke-key"];
    if (headers["content-type"]?.startsWith("application/octet-stream")) {
      const beside = headers["x-tv-args"] ? JSON.parse(decodeURIComponent(headers["x-tv-args"])) : {};
      return { command, args: beside, body: request.postDataBuffer() ?? Buffer.alloc(0), key };
    }
    const text = request.postData();
    return { command, args: text ? JSON.parse(text) : {}, key };
  }

  async #answer(route: Route): Promise<void> {
    const call = this.#record(route.request());
    this.calls.push(call);
    this.#waiters = this.#waiters.filter((waiter) => {
      if (!waiter.test(call)) return true;
      waiter.done(call);
      return false;
    });
    const json = (status: number, value: unknown) =>
      route.fulfill({ status, contentType: "application/json", body: JSON.stringify(value ?? null) });
    if (call.key !== fakeInvokeKey) return json(403, "invalid invoke key");
    const handler = this.handlers[call.command];
    if (!handler) return json(400, `Command ${call.command} not found`);
    try {
      const value = await handler(call.args, call);
      call.answer = value;
      if (value instanceof RawAnswer) {
        return route.fulfill({ status: 200, contentType: "application/octet-stream", body: Buffer.from(value.bytes) });
      }
      return json(200, value);
    } catch (error) {
      call.answer = error instanceof Error ? error.message : error;
      return json(400, call.answer);
    }
  }
}
