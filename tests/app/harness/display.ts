// One Xvfb display per test process, started on first use and stopped when the process exits.
import { type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { spawnTied } from "./tiedProcess";

let display: Promise<string> | undefined;
let server: ChildProcess | undefined;

function freeDisplayNumber(): number {
  for (let n = 90 + (process.pid % 100); n < 400; n++) {
    if (!existsSync(`/tmp/.X11-unix/X${n}`) && !existsSync(`/tmp/.X${n}-lock`)) return n;
  }
  throw new Error("no free X display number");
}

async function waitFor(check: () => boolean, what: string, timeoutMs = 30_000): Promise<void> {
  const end = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** The DISPLAY value of the shared virtual screen (1280 x 1024). */
export function virtualDisplay(): Promise<string> {
  display ??= (async () => {
    const n = freeDisplayNumber();
    server = spawnTied("Xvfb", [`:${n}`, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], {
      stdio: "ignore",
    });
    process.once("exit", () => server?.kill());
    await waitFor(() => existsSync(`/tmp/.X11-unix/X${n}`), `Xvfb :${n}`);
    return `:${n}`;
  })();
  return display;
}

/** The environment every program on the virtual screen gets. */
export async function displayEnvironment(): Promise<Record<string, string>> {
  return {
    DISPLAY: await virtualDisplay(),
    GSETTINGS_BACKEND: "memory",
    NO_AT_BRIDGE: "1",
  };
}

export function stopVirtualDisplay(): void {
  server?.kill();
  server = undefined;
  display = undefined;
}
