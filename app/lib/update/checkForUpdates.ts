import { Channel, invoke } from "@/lib/host/bridge";

/** The host's answer to "plugin:updater|check". */
export interface Update {
  rid: number | null;
  available: boolean;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: unknown;
}

/** One progress message of the download; the check does not show them. */
export type DownloadEvent =
  | { event: "Started"; data: { contentLength: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

/** The question's text; without notes nothing follows "リリースノート: ". */
export function updateQuestion(version: string, body: string | null | undefined): string {
  return `バージョン${version}へのアップデートが利用可能です！\n\nリリースノート: ${body ?? ""}`;
}

/**
 * Asks the host once whether a newer release is published and, if the user agrees, has it
 * downloaded and installed, then restarts. A failure of any step ends the check and reaches
 * only the console: the user is never shown it.
 */
export async function checkForUpdates(): Promise<void> {
  const update = await invoke<Update | null>("plugin:updater|check", {});
  if (!update || update.available !== true) {
    console.log("No update available");
    return;
  }
  console.log("Update available!", update.version, update.body);
  const agreed = await invoke<boolean>("plugin:dialog|ask", {
    message: updateQuestion(update.version, update.body),
    title: "アップデート可能",
    kind: "info",
    yesButtonLabel: "アップデート",
    noButtonLabel: "キャンセル",
  });
  // Declining is not remembered: the same release is offered at the next start.
  if (agreed !== true) return;
  const onEvent = new Channel<DownloadEvent>(() => {});
  // On Windows the host ends the process once the installer runs, so this never settles there.
  await invoke("plugin:updater|download_and_install", { onEvent, rid: update.rid });
  await invoke("plugin:process|restart", {});
}
