import type { TestProject } from "vitest/node";
import { ensureExport } from "./exportBuild";
import { ensureFixtures } from "./fixtureBuild";
import { startStaticServer } from "./staticServer";

declare module "vitest" {
  export interface ProvidedContext {
    uiOrigin: string;
    uiExportDir: string;
  }
}

/** Builds or reuses the export and the fixture pages once per run and serves them on 127.0.0.1. */
export default async function setup(project: TestProject) {
  const dir = ensureExport();
  const fixtures = await ensureFixtures();
  const server = await startStaticServer(dir, { "/__fixtures__/": fixtures });
  project.provide("uiOrigin", server.origin);
  project.provide("uiExportDir", dir);
  return () => server.close();
}
