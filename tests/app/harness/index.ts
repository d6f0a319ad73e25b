// The real-application test harness: `const app = useHostApp()` at the top of a file or describe
// block starts the host before its tests and stops it after them; see host.ts for what a started
// host offers. Files whose tests start hosts of their own call `HostApp.start()` and `stop()`.
export { HostApp, HostRejection, type HostCallResult, type RawCallOptions, type StartOptions } from "./host";
export { useHostApp, useHostPerTest, useStarted } from "./lifecycle";
export { displayEnvironment, virtualDisplay } from "./display";
export { failingContextBinary, hostBinary, artifactsFolder, repositoryRoot } from "./paths";
export { WebDriverSession, WebDriverClient, WebDriverError } from "./webdriver";
export { until } from "./until";
export { pageMenuEvents, type PageMenuEvent } from "./pageMenus";
