"use client";

import { useEffect, type ReactNode } from "react";
import { checkForUpdates } from "@/lib/update/checkForUpdates";

let updateCheckStarted = false;

/** Renders the page unchanged and starts the update check once, right after the first render. */
export default function Providers({ children }: { children: ReactNode }) {
  useEffect(() => {
    // Once per start of the document, even if the frame is mounted again.
    if (updateCheckStarted) return;
    updateCheckStarted = true;
    // Not awaited: the page is usable while the host answers, and a failure stays in the console.
    void checkForUpdates();
  }, []);
  return <>{children}</>;
}
