/** A value a probe is still waiting on: nothing yet, or a plain no. */
type NotYet = undefined | null | false;

/**
 * Asks `probe` every `intervalMs` until it answers something other than undefined, null or
 * false, and returns that; fails naming `what` once `timeoutMs` have passed.
 */
export async function until<T>(
  probe: () => Promise<T | NotYet> | T | NotYet,
  what: string,
  timeoutMs = 20_000,
  intervalMs = 100,
): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value !== undefined && value !== null && value !== false) return value as T;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, intervalMs));
  }
}
