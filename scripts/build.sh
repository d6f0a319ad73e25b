#!/usr/bin/env bash
# Builds the interface export, then the host that embeds it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The font files and their style sheets come from the installed font packages.
node tools/fonts/generate.mjs
npx next build
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} "$@"
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-4}"
