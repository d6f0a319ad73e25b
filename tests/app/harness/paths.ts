// Where the host binaries are: TV_APP_BINARY (default build/test/tolvane-ventrel); the test-only
// failing-context host sits beside it.
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const repositoryRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");

export function hostBinary(): string {
  return resolve(repositoryRoot, process.env.TV_APP_BINARY || "build/test/tolvane-ventrel");
}

export function failingContextBinary(): string {
  return resolve(dirname(hostBinary()), "tolvane-ventrel-failing-context");
}

export const artifactsFolder = resolve(repositoryRoot, "artifacts");
