// Calls of every shape up to the body limit, and a release manifest of a third of a million keys,
// are read away from the main thread: each is answered or refused as its shape asks, its steps in
// the host come in order, and a call made at the same time is answered while it is still on its
// way. How long each takes is a benchmark figure (tests/bench/hostWideJson.mjs), against the
// same transfer without JSON, since the Debug host on a loaded machine is many times slower.
import { existsSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { useHostApp, useStarted } from "./harness";
import { answeredDuring, measure, probedHost, report, startManifestHost, updateHost, wideCalls, type Measured } from "./wideJson";

/** The large call's steps in the host, where it reports them, come one after the other. */
function expectStepsInOrder(what: string, m: Measured): void {
  if (!m.host) return;
  const { read, decoded, handed } = m.host;
  expect([what, 0 <= read && read <= decoded && decoded <= handed]).toEqual([what, true]);
}

/** Calls beside the large one were made and answered while it was still on its way. */
function expectAnsweredBeside(what: string, m: Measured): void {
  expect([what, answeredDuring(m).length > 0]).toEqual([what, true]);
}

describe("calls of every shape up to the body limit", () => {
  const app = useHostApp({ binary: probedHost });

  for (const [command, shape, status, answered] of wideCalls) {
    it(`answers or refuses ${shape} while a call beside it answers`, { timeout: 600_000 }, async () => {
      const m = await measure(app, command, shape);
      console.log(report(shape, m));
      expect([shape, m.big.status, answered(m.big.head, m.big.length)]).toEqual([shape, status, true]);
      expectStepsInOrder(shape, m);
      // A large answer is encoded away from the main thread, which only hands it over.
      if (m.big.length > 64 * 1024) expect([shape, m.host?.encodedOn]).toEqual([shape, expect.stringMatching(/^(?!the main thread$).+/)]);
      // The baseline ends as soon as its body has been read; the host does nothing more with it.
      if (shape !== "raw bytes") expectAnsweredBeside(shape, m);
    });
  }

  it("still builds a menu at the limit", async () => {
    const items = Array.from({ length: 500 }, (_, i) => ({ text: `entry ${i}` }));
    const built = await app.invoke<[number, string]>("plugin:menu|new", { kind: "Menu", options: { items } });
    expect(typeof built[0]).toBe("number");
  });
});

describe.skipIf(!existsSync(updateHost))("a release manifest of a third of a million keys", () => {
  const started = useStarted(startManifestHost);

  it("is checked while a call beside it answers", { timeout: 600_000 }, async () => {
    const { app, manifestBytes } = started;
    const m = await measure(app, "plugin:updater|check", "{}", false);
    console.log(report(`update check of a ${(manifestBytes / 1024 / 1024).toFixed(1)} MiB manifest`, m));
    expect(m.big.status).toBe(200);
    expect(m.big.head.startsWith('{"rid":')).toBe(true);
    expect(m.big.length).toBeGreaterThan(manifestBytes);
    expectAnsweredBeside("update check", m);
  });
});
