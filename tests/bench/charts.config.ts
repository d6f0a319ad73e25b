// Run on demand:  npx vitest run --config tests/bench/charts.config.ts
// Builds (or reuses) the fixture pages like the browser tests, then times the chart drawing.
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

const app = fileURLToPath(new URL("../../app", import.meta.url));

export default defineConfig({
  resolve: { alias: { "@": app } },
  test: {
    include: ["tests/bench/charts.bench.ts"],
    globalSetup: ["tests/ui/rig/globalSetup.ts"],
    testTimeout: 600_000,
    hookTimeout: 300_000,
  },
});
