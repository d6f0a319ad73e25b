// The interface frame in the real application: the page's fonts come from the embedded file
// table, and the notification area shows a notification.
import { describe, expect, it } from "vitest";
import { until, useHostApp } from "./harness";

describe("the interface frame in the host", () => {
  const app = useHostApp();

  it("loads the page's fonts from the embedded file table", async () => {
    const loaded = await app.session.executeAsync<string[]>(
      // After a drawn frame, so that the layout has asked for the faces its texts use.
      `const done = arguments[arguments.length - 1];
       requestAnimationFrame(() => requestAnimationFrame(() => document.fonts.ready.then(() => done([...document.fonts]
         .filter((face) => face.status === "loaded")
         .map((face) => face.family.replace(/"/g, "") + " " + face.weight)))));`,
    );
    expect(loaded).toContain("Noto Sans JP 600");
    expect(loaded).toContain("Inter 600");
    const font = await app.fetchAsset("/fonts/inter-latin-wght-normal.woff2");
    expect(font.status).toBe(200);
    // The host decides the type from the WOFF2 signature.
    expect(font.contentType).toBe("application/font-woff");
    const origins = await app.execute<string[]>(
      "return performance.getEntriesByType('resource').map((entry) => new URL(entry.name).origin);",
    );
    expect(origins.filter((origin) => origin !== "tolvane://localhost")).toEqual([]);
  });

  it("shows a notification in the notification area", async () => {
    // A paste outside the table is the page's own road to a notification.
    await app.recordNotifications();
    await app.execute(
      `const data = new DataTransfer();
       data.setData("text/plain", "12\\t5\\n14\\t6");
       document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));`,
    );
    const texts = await until(async () => {
      const shown = await app.shownNotifications();
      return shown.length > 0 && shown;
    }, "the paste's notification");
    expect(texts).toHaveLength(1);
    expect(texts[0]).not.toBe("");
    await app.screenshot("frame-notification");
  });
});
