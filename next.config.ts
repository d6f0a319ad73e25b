import type { NextConfig } from "next";

// Each parallel build (tests, benchmarks) may pick its own folder so that two builds never share one.
const distDir = process.env.NEXT_DIST_DIR;

const nextConfig: NextConfig = {
  output: "export",
  trailingSlash: false,
  images: { unoptimized: true },
  ...(distDir ? { distDir } : {}),
};

export default nextConfig;
