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
 * The transport is the host's document-start object `window.__TV_IPC__`
 * (shell/core/document_start.js), whose `invoke` is the page's one road to the
 * host; tests install the same script for their own origin.
 */

export type ChannelHandler = (message: unknown) => void;

export interface InvokeOptions {
  /** Extra request headers; the invoke key and content type are always set by the bridge. */
  headers?: Record<string, string>;
}

export interface RawArgs {
  path: string;
  options?: unknown;
}

/** The object the host injects before any page script runs. */
export interface HostIpc {
  key: string;
  base: string;
  channels: Map<number, ChannelHandler>;
  nextChannelId: number;
  deliver(id: number, message: unknown): void;
  invoke(command: string, args: Record<string, unknown>, options?: InvokeOptions): Promise<unknown>;
  invokeRaw(command: string, bytes: Uint8Array | ArrayBuffer, beside: RawArgs, options?: InvokeOptions): Promise<unknown>;
}

declare global {
  interface Window {
    __TV_IPC__?: HostIpc;
  }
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

/** Calls a host command with JSON arguments; channels inside travel as references. */
export function invoke<T = unknown>(
  command: string,
  args: Record<string, unknown> = {},
  options: InvokeOptions = {},
): Promise<T> {
  const ipc = hostIpc();
  if (!ipc) return Promise.reject(new HostUnavailableError());
  return ipc.invoke(command, args, options) as Promise<T>;
}

/** Calls a host command with a raw byte body (file writes), `path` and `options` beside it. */
export function invokeRaw<T = unknown>(
  command: string,
  bytes: Uint8Array | ArrayBuffer,
  args: RawArgs,
  options: InvokeOptions = {},
): Promise<T> {
  const ipc = hostIpc();
  if (!ipc) return Promise.reject(new HostUnavailableError());
  return ipc.invokeRaw(command, bytes, args, options) as Promise<T>;
}
