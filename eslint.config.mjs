import { defineConfig, globalIgnores } from "eslint/config";
import nextVitals from "eslint-config-next/core-web-vitals";
import nextTs from "eslint-config-next/typescript";

const components = "./app/components";
const features = ["input", "statistics", "charts"].map((folder) => `${components}/${folder}`);

export default defineConfig([
  ...nextVitals,
  ...nextTs,
  {
    // The page's layers import one way: kit, then the features, then the frame that lays them
    // out; the page's logic knows no component. Paths are resolved, so "@/…" and "../…" both count.
    rules: {
      "import/no-restricted-paths": [
        "error",
        {
          zones: [
            {
              target: `${components}/kit`,
              from: [...features, `${components}/frame`],
              message: "kit is the bottom layer: it imports no feature and not the frame.",
            },
            {
              target: features,
              from: `${components}/frame`,
              message: "A feature may use kit, never the frame that lays the features out.",
            },
            {
              target: "./app/lib",
              from: components,
              message: "app/lib is the page's logic: it imports no component.",
            },
          ],
        },
      ],
    },
  },
  {
    // The statistics are reached through their index only, so that what the module offers is
    // the one list there; its own files import each other directly.
    files: ["app/**", "tests/**"],
    ignores: ["app/lib/statistics/**"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: ["@/lib/statistics/*", "**/lib/statistics/*", "../statistics/*"],
              message: 'Import from "@/lib/statistics", its index.',
            },
          ],
        },
      ],
    },
  },
  {
    // The tests drive the page from Node; their `use…` helpers are vitest set-up, not React hooks.
    files: ["tests/**"],
    rules: { "react-hooks/rules-of-hooks": "off" },
  },
  globalIgnores(["node_modules/**", ".next*/**", "out/**", "out-*/**", "build*/**", "next-env.d.ts", "public/**"]),
]);
