// One started thing per test file or describe block, as tests/ui has useUiSession(): started in
// beforeAll, stopped in afterAll.
import { afterAll, afterEach, beforeAll } from "vitest";
import { HostApp, type StartOptions } from "./host";

/**
 * Starts what `start` returns before the block's tests and stops it after them. The returned
 * object stands for the started one in the tests and in hooks registered after this call. Hooks
 * registered before it run before the start, and their afterAll after the stop (vitest runs
 * after-hooks in reverse order), which suits folders and servers the start needs.
 *
 *   const app = useHostApp();
 *   const user = useStarted(() => UserSession.start());
 */
export function useStarted<T extends { stop(): Promise<void> }>(start: () => Promise<T>): T {
  let started: T | undefined;
  beforeAll(async () => {
    started = await start();
  });
  afterAll(async () => {
    await started?.stop();
    started = undefined;
  });
  const current = (): T => {
    if (!started) throw new Error("used outside the tests of the block that started it");
    return started;
  };
  return new Proxy({} as T, {
    get(_target, key) {
      const target = current();
      const value: unknown = Reflect.get(target, key, target);
      return typeof value === "function" ? value.bind(target) : value;
    },
    set(_target, key, value) {
      return Reflect.set(current(), key, value);
    },
  });
}

/**
 * The host for the block's tests. Options that depend on what an earlier beforeAll made (a
 * folder, a server's port) are given as a function, called when the host starts.
 */
export function useHostApp(options: StartOptions | (() => StartOptions) = {}): HostApp {
  return useStarted(() => HostApp.start(typeof options === "function" ? options() : options));
}

/**
 * For blocks whose tests each start a host of their own, with options of their own: the returned
 * function starts one, and the host a test started is stopped when that test ends.
 */
export function useHostPerTest(): (options: StartOptions) => Promise<HostApp> {
  let started: HostApp | undefined;
  afterEach(async () => {
    await started?.stop();
    started = undefined;
  });
  return async (options) => (started = await HostApp.start(options));
}
