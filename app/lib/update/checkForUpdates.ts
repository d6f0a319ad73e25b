import { Channel, invoke } from "@/lib/host/bridge";

/** The host's answer to "plugin:updater|check". */
export interface Update {
  rid: number;
  available: boolean;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: unknown;
}

export function updateQuestion(version: string, body: string | null | undefined): string {
  return `バージョン${version}へのアップデートが利用可能です！\n\nリリースノート: ${body ?? ""}`;
}

/**
 * Asks the host once whether a newer release is published and, if the user
 * agrees, has it downloaded, installed and the application restarted.
 * Failures are left to the console: the user is never bothered with them.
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
  if (agreed !== true) return;
  // Progress is not shown; the channel only has to exist for the host to report on.
  const onEvent = new Channel<unknown>();
  onEvent.onmessage = () => {};
  await invoke("plugin:updater|download_and_install", { onEvent, rid: update.rid });
  await invoke("plugin:process|restart", {});
}
