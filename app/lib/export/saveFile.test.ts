import { beforeEach, describe, expect, it, vi } from "vitest";

const calls: { command: string; args: unknown; bytes?: Uint8Array }[] = [];
let answers: Record<string, (args: unknown) => unknown> = {};

vi.mock("../host/bridge", () => ({
  invoke: async (command: string, args: unknown) => {
    calls.push({ command, args });
    return answers[command]?.(args) ?? null;
  },
  invokeRaw: async (command: string, bytes: Uint8Array, args: unknown) => {
    calls.push({ command, args, bytes: new Uint8Array(bytes) });
    return answers[command]?.(args) ?? null;
  },
}));

const toasts: string[] = [];
vi.mock("react-toastify", () => ({ toast: (text: string) => toasts.push(text) }));

const { saveJpegFile, savePngFile, saveSvgFile } = await import("./saveFile");

beforeEach(() => {
  calls.length = 0;
  toasts.length = 0;
  answers = { "plugin:dialog|save": () => "/home/u/chart file.png" };
  vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("save flows", () => {
  it("asks with the kind's filter and default name, writes the bytes and confirms", async () => {
    await expect(savePngFile("data:image/png;base64,AAEC/w==", "tnv-output-1.png")).resolves.toBe(true);
    expect(calls[0]).toEqual({
      command: "plugin:dialog|save",
      args: { options: { filters: [{ name: "PNG", extensions: ["png"] }], defaultPath: "tnv-output-1.png" } },
    });
    expect(calls[1].command).toBe("plugin:fs|write_file");
    expect(calls[1].args).toEqual({ path: "/home/u/chart file.png" });
    expect([...calls[1].bytes!]).toEqual([0, 1, 2, 255]);
    expect(toasts).toEqual(["画像を保存しました"]);
  });

  it("writes an SVG as UTF-8 text with its own command and notification", async () => {
    await saveSvgFile("<svg>μ</svg>", "a.svg");
    expect((calls[0].args as { options: { filters: unknown } }).options.filters).toEqual([{ name: "SVG", extensions: ["svg"] }]);
    expect(calls[1].command).toBe("plugin:fs|write_text_file");
    expect(new TextDecoder().decode(calls[1].bytes)).toBe("<svg>μ</svg>");
    expect(toasts).toEqual(["ファイルを保存しました"]);
  });

  it("offers jpg before jpeg", async () => {
    await saveJpegFile("data:image/jpeg;base64,/9j/", "a.jpg");
    expect((calls[0].args as { options: { filters: unknown } }).options.filters).toEqual([
      { name: "JPEG", extensions: ["jpg", "jpeg"] },
    ]);
  });

  it("writes and shows nothing when the dialog is cancelled", async () => {
    answers["plugin:dialog|save"] = () => null;
    await expect(savePngFile("data:image/png;base64,AA==", "a.png")).resolves.toBe(false);
    expect(calls.map((c) => c.command)).toEqual(["plugin:dialog|save"]);
    expect(toasts).toEqual([]);
  });

  it.each([
    ["a refused write", () => savePngFile("data:image/png;base64,AA==", "a.png"), "画像の保存に失敗しました", "画像の保存中にエラーが発生しました:"],
    ["data that is not Base64", () => saveJpegFile("data:image/jpeg;base64,@@@", "a.jpg"), "画像の保存に失敗しました", "画像の保存中にエラーが発生しました:"],
    ["a refused text write", () => saveSvgFile("<svg/>", "a.svg"), "ファイルの保存に失敗しました", "ファイルの保存中にエラーが発生しました:"],
  ])("reports %s in the error dialog, without a notification, and fails", async (_name, run, message, consoleText) => {
    const refusal = "Command plugin:fs|write_file not allowed by ACL";
    answers["plugin:fs|write_file"] = () => {
      throw refusal;
    };
    answers["plugin:fs|write_text_file"] = () => {
      throw refusal;
    };
    await expect(run()).rejects.toBeDefined();
    expect(calls.at(-1)).toEqual({
      command: "plugin:dialog|message",
      args: { message, title: "Tolvane Ventrel", kind: "error" },
    });
    expect(console.error).toHaveBeenCalledWith(consoleText, expect.anything());
    expect(toasts).toEqual([]);
  });
});
