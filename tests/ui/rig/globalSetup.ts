import type { TestProject } from "vitest/node";
import { launchBrowserServer } from "./browser";
import { ensureExport } from "./exportBuild";
import { ensureFixtures } from "./fixtureBuild";

declare module "vitest" {
  export interface ProvidedContext {
    uiBrowserEndpoint: string;
    uiExportDir: string;
    uiFixturesDir: string;
  }
}

/** Builds or reuses the export and the fixture pages, and starts the run's one Chromium. */
export default async function setup(project: TestProject) {
  const dir = ensureExport(undefined, { quiet: true });
  const fixtures = await ensureFixtures();
  const browser = await launchBrowserServer();
  project.provide("uiBrowserEndpoint", browser.wsEndpoint);
  project.provide("uiExportDir", dir);
  project.provide("uiFixturesDir", fixtures);
  return () => browser.close();
}
