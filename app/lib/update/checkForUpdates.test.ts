import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn();
vi.mock("@/lib/host/bridge", () => ({
  invoke: (...args: unknown[]) => invoke(...args),
  Channel: class {
    readonly id = 5;
    constructor(public onmessage?: (message: unknown) => void) {}
    toJSON() {
      return { __channel__: this.id };
    }
  },
}));

const { checkForUpdates, updateQuestion } = await import("./checkForUpdates");

type Answers = Record<string, (args: Record<string, unknown>) => unknown>;

function host(answers: Answers) {
  invoke.mockImplementation(async (command: string, args: Record<string, unknown>) => {
    const answer = answers[command];
    if (!answer) throw `Command ${command} not found`;
    return answer(args);
  });
}

const commands = () => invoke.mock.calls.map(([command]) => command);

const update = (overrides: Record<string, unknown> = {}) => ({
  rid: 3,
  available: true,
  currentVersion: "1.0.3",
  version: "1.0.4",
  date: null,
  body: "Faster charts",
  rawJson: {},
  ...overrides,
});

describe("checkForUpdates", () => {
  let log: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    invoke.mockReset();
    log = vi.spyOn(console, "log").mockImplementation(() => {});
  });

  it.each([
    ["null", null],
    ["available false", update({ available: false, rid: null })],
  ])("without an update (%s) asks nothing", async (_, answer) => {
    host({ "plugin:updater|check": () => answer });
    await checkForUpdates();
    expect(commands()).toEqual(["plugin:updater|check"]);
    expect(invoke.mock.calls[0][1]).toEqual({});
    expect(log).toHaveBeenCalledWith("No update available");
  });

  it("asks the question with its exact texts and stops when declined", async () => {
    host({ "plugin:updater|check": () => update(), "plugin:dialog|ask": () => false });
    await checkForUpdates();
    expect(commands()).toEqual(["plugin:updater|check", "plugin:dialog|ask"]);
    expect(invoke.mock.calls[1][1]).toEqual({
      message: "バージョン1.0.4へのアップデートが利用可能です！\n\nリリースノート: Faster charts",
      title: "アップデート可能",
      kind: "info",
      yesButtonLabel: "アップデート",
      noButtonLabel: "キャンセル",
    });
    expect(log).toHaveBeenCalledWith("Update available!", "1.0.4", "Faster charts");
  });

  it("downloads and installs with a channel and the handle, then restarts", async () => {
    host({
      "plugin:updater|check": () => update(),
      "plugin:dialog|ask": () => true,
      "plugin:updater|download_and_install": () => null,
      "plugin:process|restart": () => null,
    });
    await checkForUpdates();
    expect(commands()).toEqual([
      "plugin:updater|check",
      "plugin:dialog|ask",
      "plugin:updater|download_and_install",
      "plugin:process|restart",
    ]);
    expect(JSON.parse(JSON.stringify(invoke.mock.calls[2][1]))).toEqual({ onEvent: { __channel__: 5 }, rid: 3 });
    expect(invoke.mock.calls[3][1]).toEqual({});
  });

  const failures: Array<[string, Answers, number]> = [
    ["the check", { "plugin:updater|check": () => Promise.reject("no network") }, 1],
    [
      "the dialog",
      { "plugin:updater|check": () => update(), "plugin:dialog|ask": (): Promise<never> => Promise.reject("x") },
      2,
    ],
    [
      "the install",
      {
        "plugin:updater|check": () => update(),
        "plugin:dialog|ask": () => true,
        "plugin:updater|download_and_install": () => Promise.reject("signature verification failed"),
      },
      3,
    ],
  ];
  it.each(failures)("a failure of %s ends the check there", async (_, answers, made) => {
    host(answers);
    await expect(checkForUpdates()).rejects.toBeDefined();
    expect(invoke).toHaveBeenCalledTimes(made);
    expect(commands()).not.toContain("plugin:process|restart");
  });
});

describe("updateQuestion", () => {
  it.each([
    ["1.0.4", "One line", "バージョン1.0.4へのアップデートが利用可能です！\n\nリリースノート: One line"],
    ["1.0.4", null, "バージョン1.0.4へのアップデートが利用可能です！\n\nリリースノート: "],
    ["2.0.0-rc.1", "", "バージョン2.0.0-rc.1へのアップデートが利用可能です！\n\nリリースノート: "],
  ])("%s with notes %j", (version, body, text) => {
    expect(updateQuestion(version, body)).toBe(text);
  });
});
