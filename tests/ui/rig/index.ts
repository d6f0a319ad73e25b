export { useUiSession, screenshotBothSchemes, fontsSettled, holdClock, reactSettled, pageSettled, pageWaitMs, whenStable, type OpenPage, type OpenOptions, type ColorScheme } from "./session";
export { launchChromium } from "./browser";
export { FakeHost, RawAnswer, defaultHandlers, fakeInvokeKey, isChannelRef, type HostCall, type HostHandler, type HostHandlers, type ChannelRef } from "./fakeHost";
export { exportDir, projectRoot, artifactsDir } from "./paths";
export { shownNotifications } from "./notifications";
