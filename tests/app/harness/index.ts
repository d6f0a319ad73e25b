// The real-application test harness: `const app = await HostApp.start()` in beforeAll,
// `await app.stop()` in afterAll; see host.ts for what a started host offers.
export { HostApp, HostRejection, type HostCallResult, type RawCallOptions } from "./host";
export { displayEnvironment, virtualDisplay } from "./display";
export { failingContextBinary, hostBinary, artifactsFolder, repositoryRoot } from "./paths";
export { WebDriverSession, WebDriverClient, WebDriverError } from "./webdriver";
export { until } from "./until";
