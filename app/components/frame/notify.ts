import { toast } from "react-toastify";

/** Shows a short plain-text notification in the notification area. */
export function notify(text: string): void {
  toast(text);
}
