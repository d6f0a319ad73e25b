// Starts the built host under WebKitWebDriver on the virtual screen and offers what the
// real-application tests need: page scripts, host calls through the page, the native window,
// screenshots and the process's exit code.
import { spawnSync, type ChildProcess } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { displayEnvironment } from "./display";
import { artifactsFolder, hostBinary } from "./paths";
import { spawnTied } from "./tiedProcess";
import { until } from "./until";
import { WebDriverClient, WebDriverSession } from "./webdriver";

export interface HostCallResult {
  status: number;
  contentType: string;
  /** The parsed JSON body, or the text when it is not JSON. */
  body: unknown;
}

export interface RawCallOptions {
  /** The invoke key to send; `null` sends none; default the page's own key. */
  key?: string | null;
  headers?: Record<string, string>;
  /** A text body as it is, or bytes (numbers 0-255) sent as a Uint8Array. */
  body?: string | number[];
  /** Sends a body of this many zero bytes (for size limits). */
  zeroBytes?: number;
}

export interface StartOptions {
  binary?: string;
  env?: Record<string, string>;
  /**
   * "none": commands no longer wait for a page to load, and start returns once the session
   * exists, so a script can watch the first page while it loads.
   */
  pageLoadStrategy?: "normal" | "eager" | "none";
}

// The harness's own waits look more often than a test's: start-up is timed (startupMs).
const pollMs = 25;
// A script in the page is bounded by its test's limit, not by the driver's 30 s default: on a
// loaded machine building a 64 MiB body in the page alone takes longer than that.
const scriptTimeouts = { script: 600_000 };

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

// The driver only starts a binary; this wrapper runs the host as its child and writes its exit
// code and its standard error stream to files, so a test can read how the process ended.
const wrapperScript = `#!/bin/sh
"$TV_HARNESS_HOST" "$@" 2>>"$TV_HARNESS_STDERR_FILE" &
child=$!
echo $child > "$TV_HARNESS_PID_FILE"
echo "$WEBKIT_INSPECTOR_SERVER" > "$TV_HARNESS_INSPECTOR_FILE"
trap 'kill -TERM $child 2>/dev/null' TERM INT HUP
# Ends the host when the test process is gone.
( while kill -0 "$TV_TIED_PARENT" 2>/dev/null; do sleep 1; done; kill -TERM $child 2>/dev/null ) &
watcher=$!
while :; do
  wait $child
  code=$?
  kill -0 $child 2>/dev/null || break
done
kill $watcher 2>/dev/null
echo $code > "$TV_HARNESS_EXIT_FILE"
exit $code
`;

export class HostApp {
  /** Milliseconds from the session request until the page had loaded. */
  startupMs = 0;
  private reattached = false;

  private constructor(
    public session: WebDriverSession,
    private readonly driver: ChildProcess,
    readonly workFolder: string,
    readonly environment: NodeJS.ProcessEnv,
  ) {}

  /** Starts the host and waits until its first page has loaded. */
  static async start(options: StartOptions = {}): Promise<HostApp> {
    const binary = options.binary ?? hostBinary();
    if (!existsSync(binary)) throw new Error(`no host binary at ${binary} (set TV_APP_BINARY)`);
    const workFolder = mkdtempSync(join(tmpdir(), "tv-app-test-"));
    const wrapper = join(workFolder, "host-wrapper.sh");
    writeFileSync(wrapper, wrapperScript);
    chmodSync(wrapper, 0o755);
    const environment: NodeJS.ProcessEnv = {
      ...process.env,
      ...(await displayEnvironment()),
      XDG_DATA_HOME: join(workFolder, "data"),
      TV_HARNESS_HOST: binary,
      TV_HARNESS_EXIT_FILE: join(workFolder, "exit-code"),
      TV_HARNESS_PID_FILE: join(workFolder, "host-pid"),
      TV_HARNESS_STDERR_FILE: join(workFolder, "host-stderr"),
      TV_HARNESS_INSPECTOR_FILE: join(workFolder, "inspector-address"),
      ...options.env,
    };
    const port = await freePort();
    const driver = spawnTied("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      env: environment,
      stdio: ["ignore", "ignore", "pipe"],
    });
    driver.stderr?.on("data", () => {});
    const client = new WebDriverClient(`http://127.0.0.1:${port}`);
    await until(async () => ((await client.ready()) ? true : undefined), "WebKitWebDriver", 30_000, pollMs);
    const requested = performance.now();
    const created = await client.request<{ sessionId: string }>("POST", "/session", {
      capabilities: {
        alwaysMatch: {
          "webkitgtk:browserOptions": { binary: wrapper, args: [] },
          timeouts: scriptTimeouts,
          ...(options.pageLoadStrategy ? { pageLoadStrategy: options.pageLoadStrategy } : {}),
        },
      },
    });
    const app = new HostApp(new WebDriverSession(client, created.sessionId), driver, workFolder, environment);
    if (options.pageLoadStrategy === "none") return app;
    await app.waitForPage();
    app.startupMs = performance.now() - requested;
    return app;
  }

  /**
   * Waits until the page is loaded, the host's document-start object is in place and the
   * interface answers input: React has hydrated the page and run the effects of that render
   * (which attach the page's own listeners).
   */
  async waitForPage(timeoutMs = 60_000): Promise<void> {
    await until(
      async () => {
        try {
          const ready = await this.session.execute<boolean>(
            `return document.readyState === 'complete' && !!window.__TV_IPC__ &&
              Object.keys(document.body).some((key) => key.startsWith('__reactFiber$'));`,
          );
          return ready ? true : undefined;
        } catch {
          return undefined;
        }
      },
      "the page",
      timeoutMs,
      pollMs,
    );
    await this.scheduledWorkDone();
  }

  // React schedules its work as message-channel tasks, which run in order; a few posted after it
  // run after it, however slow the machine is.
  private async scheduledWorkDone(): Promise<void> {
    await this.session.executeAsync(
      `const done = arguments[0];
      let round = 0;
      const next = () => {
        if (round++ === 3) return done(null);
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { channel.port1.close(); next(); };
        channel.port2.postMessage(null);
      };
      next();`,
    );
  }

  /** Runs a function body in the page and returns its value. */
  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.session.execute<T>(script, args);
  }

  /**
   * From now on the page notes each notification as it appears: one lives 1.5 s, which a poll on
   * a busy machine may miss.
   */
  async recordNotifications(): Promise<void> {
    await this.execute(
      `window.__tvShownNotifications = [];
       const seen = new WeakSet();
       new MutationObserver(() => {
         for (const toast of document.querySelectorAll(".Toastify__toast")) {
           if (seen.has(toast)) continue;
           seen.add(toast);
           window.__tvShownNotifications.push(toast.textContent);
         }
       }).observe(document.body, { subtree: true, childList: true });`,
    );
  }

  /** Every notification shown since `recordNotifications`, in order, gone ones too. */
  shownNotifications(): Promise<string[]> {
    return this.execute<string[]>("return window.__tvShownNotifications ?? [];");
  }

  /** Calls a host command the way the page's bridge does; resolves with the answer or throws the rejection. */
  async invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
    const result = await this.call(command, { body: JSON.stringify(args), headers: { "Content-Type": "application/json" } });
    if (result.status !== 200) throw new HostRejection(result.body, result.status);
    return result.body as T;
  }

  /** One host call with full control over key, headers and body; answers whatever the host says. */
  call(command: string, options: RawCallOptions = {}): Promise<HostCallResult> {
    return this.session.executeAsync<HostCallResult>(
      `const [command, options, done] = arguments;
      const ipc = window.__TV_IPC__;
      const headers = Object.assign({}, options.headers || {});
      const key = options.key === undefined ? ipc.key : options.key;
      if (key !== null) headers["X-TV-Invoke-Key"] = key;
      let body = options.body;
      if (Array.isArray(body)) body = new Uint8Array(body);
      if (options.zeroBytes !== undefined) body = new Uint8Array(options.zeroBytes);
      fetch(ipc.base + encodeURIComponent(command), { method: "POST", headers, body })
        .then(async (response) => {
          const contentType = response.headers.get("Content-Type") || "";
          const text = await response.text();
          let parsed = text;
          try { parsed = JSON.parse(text); } catch (e) {}
          done({ status: response.status, contentType, body: parsed });
        })
        .catch((error) => done({ status: 0, contentType: "", body: String(error) }));`,
      [command, options],
    );
  }

  /**
   * For a check that nothing more happens: resolves once the work the page has scheduled so far
   * has run (the interface schedules it as message-channel tasks, which run in order) and a call
   * to the host has come back after any call that work made.
   */
  async settled(): Promise<void> {
    await this.scheduledWorkDone();
    await this.invoke("plugin:app|name");
  }

  /** Fetches a page address of our own scheme; answers status, content type and text length. */
  fetchAsset(path: string): Promise<{ status: number; contentType: string; text: string; headers: Record<string, string> }> {
    return this.session.executeAsync(
      `const [path, done] = arguments;
      fetch(path).then(async (r) => {
        const headers = {};
        r.headers.forEach((v, k) => { headers[k] = v; });
        done({ status: r.status, contentType: r.headers.get("Content-Type") || "", text: await r.text(), headers });
      }).catch((e) => done({ status: 0, contentType: "", text: String(e), headers: {} }));`,
      [path],
    );
  }

  /** The native window's title and geometry as the X server sees them. */
  nativeWindow(title: string): { id: string; width: number; height: number } | undefined {
    const found = spawnSync("xdotool", ["search", "--name", `^${title}$`], { env: this.environment, encoding: "utf8" });
    const id = found.stdout.trim().split("\n").filter(Boolean)[0];
    if (!id) return undefined;
    const geometry = spawnSync("xdotool", ["getwindowgeometry", "--shell", id], { env: this.environment, encoding: "utf8" });
    const values = Object.fromEntries(
      geometry.stdout
        .trim()
        .split("\n")
        .map((line) => line.split("=")),
    );
    return { id, width: Number(values.WIDTH), height: Number(values.HEIGHT) };
  }

  /** One X property of a native window as xprop prints it (format 32c for numbers). */
  nativeProperty(windowId: string, name: string): string {
    const found = spawnSync("xprop", ["-id", windowId, "-notype", "32c", name], { env: this.environment, encoding: "utf8" });
    return found.stdout.trim();
  }

  /** Saves a screenshot of the page to artifacts/<name>.png. */
  async screenshot(name: string): Promise<string> {
    mkdirSync(artifactsFolder, { recursive: true });
    const file = join(artifactsFolder, `${name}.png`);
    writeFileSync(file, Buffer.from(await this.session.screenshot(), "base64"));
    return file;
  }

  /** The process id of the running host. */
  hostPid(): number {
    return Number(readFileSync(join(this.workFolder, "host-pid"), "utf8").trim());
  }

  /** What the host has written on its standard error stream so far. */
  hostErrors(): string {
    const file = join(this.workFolder, "host-stderr");
    return existsSync(file) ? readFileSync(file, "utf8") : "";
  }

  /**
   * A new driver session on the same running host. The driver ends a session when the page's
   * web process dies, though the host goes on; this one reaches the host through the inspector
   * address the driver started it with.
   */
  async reattach(): Promise<void> {
    try {
      await this.session.delete();
    } catch {
      // already ended by the driver
    }
    const targetAddress = readFileSync(join(this.workFolder, "inspector-address"), "utf8").trim();
    const created = await this.session.client.request<{ sessionId: string }>("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { targetAddress }, timeouts: scriptTimeouts } },
    });
    this.session = new WebDriverSession(this.session.client, created.sessionId);
    this.reattached = true;
  }

  /** The host's exit code once it has ended, waiting up to timeoutMs; undefined if it still runs. */
  async exitCode(timeoutMs = 30_000): Promise<number | undefined> {
    const file = join(this.workFolder, "exit-code");
    try {
      return await until(
        async () => (existsSync(file) ? Number(readFileSync(file, "utf8").trim()) : undefined),
        "the host to end",
        timeoutMs,
        pollMs,
      );
    } catch {
      return undefined;
    }
  }

  /** Closes the main window through WebDriver and returns the host's exit code. */
  async closeAndWait(timeoutMs = 30_000): Promise<number | undefined> {
    try {
      await this.session.closeWindow();
    } catch {
      // The driver may lose the browser while it answers; the exit code tells what happened.
    }
    return this.exitCode(timeoutMs);
  }

  /** Ends the session and the driver; safe to call more than once. */
  async stop(): Promise<void> {
    try {
      await this.session.delete();
    } catch {
      // already gone
    }
    this.driver.kill();
    // A session that reattached does not own the host, so ending it leaves the host running.
    if (this.reattached) {
      try {
        process.kill(this.hostPid(), "SIGTERM");
      } catch {
        // already ended
      }
    }
    // The host may still be writing its data folder while it ends.
    await this.exitCode(5_000);
    try {
      rmSync(this.workFolder, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    } catch {
      // a left-over temporary folder is harmless
    }
  }
}

export class HostRejection extends Error {
  constructor(
    readonly value: unknown,
    readonly status: number,
  ) {
    super(typeof value === "string" ? value : JSON.stringify(value));
    this.name = "HostRejection";
  }
}
