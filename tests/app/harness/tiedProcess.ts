// Helper programs (Xvfb, WebKitWebDriver) that must not outlive the test process: a small shell
// watchdog ends them once the process that started them is gone, even when it never cleans up.
import { spawn, type ChildProcess, type SpawnOptions } from "node:child_process";

const watchdog = `"$@" &
child=$!
trap 'kill $child 2>/dev/null; exit 0' TERM INT HUP
while kill -0 $TV_TIED_PARENT 2>/dev/null && kill -0 $child 2>/dev/null; do sleep 1; done
kill $child 2>/dev/null
wait $child 2>/dev/null`;

export function spawnTied(command: string, args: string[], options: SpawnOptions = {}): ChildProcess {
  return spawn("sh", ["-c", watchdog, "tied", command, ...args], {
    ...options,
    env: { ...(options.env ?? process.env), TV_TIED_PARENT: String(process.pid) },
  });
}
