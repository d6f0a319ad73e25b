import { toast } from "react-toastify";
import { invoke, invokeRaw } from "../host/bridge";
import { dataUrlBytes } from "./dataUrl";

interface SaveKind {
  filter: { name: string; extensions: string[] };
  success: string;
  failure: string;
  consoleText: string;
}

const fileFailure = {
  failure: "ファイルの保存に失敗しました",
  consoleText: "ファイルの保存中にエラーが発生しました:",
};
const imageFailure = {
  failure: "画像の保存に失敗しました",
  consoleText: "画像の保存中にエラーが発生しました:",
};

const svgKind: SaveKind = { filter: { name: "SVG", extensions: ["svg"] }, success: "ファイルを保存しました", ...fileFailure };
const pngKind: SaveKind = { filter: { name: "PNG", extensions: ["png"] }, success: "画像を保存しました", ...imageFailure };
const jpegKind: SaveKind = {
  filter: { name: "JPEG", extensions: ["jpg", "jpeg"] },
  success: "画像を保存しました",
  ...imageFailure,
};

async function askPath(kind: SaveKind, defaultPath: string): Promise<string | null> {
  const answer = await invoke<string | null>("plugin:dialog|save", {
    options: { filters: [kind.filter], defaultPath },
  });
  return answer ? answer : null;
}

async function writeBytes(command: string, path: string, bytes: Uint8Array): Promise<void> {
  // The bridge percent-encodes the values it carries beside the body.
  await invokeRaw(command, bytes, { path });
}

/** Asks for a path, writes, confirms; a failure is reported to the user and then passed on. */
async function save(kind: SaveKind, defaultPath: string, write: (path: string) => Promise<void>): Promise<boolean> {
  try {
    const path = await askPath(kind, defaultPath);
    if (path === null) return false;
    await write(path);
  } catch (error) {
    console.error(kind.consoleText, error);
    try {
      await invoke("plugin:dialog|message", { message: kind.failure, title: "Tolvane Ventrel", kind: "error" });
    } catch (dialogError) {
      console.error(kind.consoleText, dialogError);
    }
    throw error;
  }
  toast(kind.success);
  return true;
}

export function saveSvgFile(svg: string, defaultPath: string): Promise<boolean> {
  return save(svgKind, defaultPath, (path) =>
    writeBytes("plugin:fs|write_text_file", path, new TextEncoder().encode(svg)),
  );
}

export function savePngFile(dataUrl: string, defaultPath: string): Promise<boolean> {
  return save(pngKind, defaultPath, async (path) =>
    writeBytes("plugin:fs|write_file", path, dataUrlBytes(dataUrl, "image/png")),
  );
}

export function saveJpegFile(dataUrl: string, defaultPath: string): Promise<boolean> {
  return save(jpegKind, defaultPath, async (path) =>
    writeBytes("plugin:fs|write_file", path, dataUrlBytes(dataUrl, "image/jpeg")),
  );
}
