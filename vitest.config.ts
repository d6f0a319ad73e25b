import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

const app = fileURLToPath(new URL("./app", import.meta.url));

export default defineConfig({
  resolve: { alias: { "@": app } },
  test: {
    projects: [
      {
        extends: true,
        test: { name: "unit", include: ["app/**/*.test.ts"], environment: "node" },
      },
      {
        // Browser tests share one export per run: the global setup builds or reuses it.
        extends: true,
        test: {
          name: "ui",
          include: ["tests/ui/**/*.test.ts"],
          globalSetup: ["tests/ui/rig/globalSetup.ts"],
          testTimeout: 60_000,
          hookTimeout: 180_000,
        },
      },
      {
        extends: true,
        test: {
          name: "app",
          include: ["tests/app/**/*.test.ts"],
          // Real windows share one display: files that look for windows must not see another file's.
          fileParallelism: false,
          testTimeout: 120_000,
          hookTimeout: 180_000,
        },
      },
    ],
  },
});
