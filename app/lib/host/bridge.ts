/**
 * The page's only road to the host. Every host command and every channel of the
 * interface goes through this module.
 *
 *   import { invoke, invokeRaw, Channel } from "@/lib/host/bridge";
 *
 *   const path = await invoke<string | null>("plugin:dialog|save", { options: { defaultPath } });
 *   await invokeRaw("plugin:fs|write_file", bytes, { path, options: {} });
 *
 *   const onEvent = new Channel<Progress>();
 *   onEvent.onmessage = (message) => { ... };          // messages arrive in send order
 *   await invoke("plugin:updater|download_and_install", { onEvent, rid });
 *
 * A rejected call carries the host's own error value (usually its error text).
 * The transport is the host's document-start object `window.__TV_IPC__`; tests
 * install their own object of the same shape, so this code runs unchanged there.
 */

export type ChannelHandler = (message: unknown) => void;

/** The object the host injects before any page script runs. */
export interface HostIpc {
  key: string;
  base: string;
  channels: Map<number, ChannelHandler>;
  nextChannelId: number;
  deliver(id: number, message: unknown): void;
}

declare global {
  interface Window {
    __TV_IPC__?: HostIpc;
  }
}

export interface InvokeOptions {
  /** Extra request headers; the invoke key and content type are always set by the bridge. */
  headers?: Record<string, string>;
}

export class HostUnavailableError extends Error {
  constructor() {
    super("The host bridge is not available in this document");
    this.name = "HostUnavailableError";
  }
}

function hostIpc(): HostIpc | undefined {
  return typeof window === "undefined" ? undefined : window.__TV_IPC__;
}

/**
 * A page-side channel the host can send messages on after the call that carried it.
 * Messages that arrive before `onmessage` is set are kept and handed over in order.
 */
export class Channel<T = unknown> {
  readonly id: number;
  #handler: ((message: T) => void) | undefined;
  #pending: T[] = [];
  #closed = false;

  constructor(onmessage?: (message: T) => void) {
    const ipc = hostIpc();
    if (ipc) {
      this.id = ipc.nextChannelId++;
      ipc.channels.set(this.id, (message) => this.#receive(message as T));
    } else {
      // Without a host nothing can ever be delivered; the id only keeps the shape.
      this.id = 0;
    }
    if (onmessage) this.onmessage = onmessage;
  }

  get onmessage(): ((message: T) => void) | undefined {
    return this.#handler;
  }

  set onmessage(handler: ((message: T) => void) | undefined) {
    this.#handler = handler;
    if (!handler) return;
    const queued = this.#pending;
    this.#pending = [];
    for (const message of queued) handler(message);
  }

  /** Stops delivery; later messages on this id are dropped. */
  close(): void {
    this.#closed = true;
    this.#pending = [];
    const ipc = hostIpc();
    if (ipc && this.id !== 0) ipc.channels.delete(this.id);
  }

  toJSON(): { __channel__: number } {
    return { __channel__: this.id };
  }

  #receive(message: T): void {
    if (this.#closed) return;
    if (this.#handler) this.#handler(message);
    else this.#pending.push(message);
  }
}

async function readAnswer(response: Response): Promise<unknown> {
  const type = response.headers.get("Content-Type") ?? "";
  if (type.startsWith("application/octet-stream")) return response.arrayBuffer();
  const text = await response.text();
  if (type.startsWith("application/json")) {
    try {
      return text === "" ? null : JSON.parse(text);
    } catch {
      return text;
    }
  }
  return text;
}

async function send<T>(command: string, body: BodyInit, headers: Record<string, string>): Promise<T> {
  const ipc = hostIpc();
  if (!ipc) throw new HostUnavailableError();
  const response = await fetch(ipc.base + encodeURIComponent(command), {
    method: "POST",
    body,
    headers: { ...headers, "X-TV-Invoke-Key": ipc.key },
  });
  const answer = await readAnswer(response);
  if (response.ok) return answer as T;
  // The host's error value itself is the rejection, as its callers show or log it.
  throw answer;
}

/** Calls a host command with JSON arguments; channels inside travel as references. */
export function invoke<T = unknown>(
  command: string,
  args: Record<string, unknown> = {},
  options: InvokeOptions = {},
): Promise<T> {
  let body: string;
  try {
    body = JSON.stringify(args);
  } catch (error) {
    return Promise.reject(error);
  }
  return send<T>(command, body, {
    ...options.headers,
    "Content-Type": "application/json",
  });
}

export interface RawArgs {
  path: string;
  options?: unknown;
}

/** Calls a host command with a raw byte body (file writes), `path` and `options` beside it. */
export function invokeRaw<T = unknown>(
  command: string,
  bytes: Uint8Array | ArrayBuffer,
  args: RawArgs,
  options: InvokeOptions = {},
): Promise<T> {
  const beside = encodeURIComponent(JSON.stringify({ path: args.path, options: args.options ?? {} }));
  const body = bytes instanceof Uint8Array ? new Uint8Array(bytes) : bytes;
  return send<T>(command, body as BodyInit, {
    ...options.headers,
    "Content-Type": "application/octet-stream",
    "X-TV-Args": beside,
  });
}
