#!/usr/bin/env bash
# Builds the interface export when its sources changed, then the host that embeds it, in a
# build folder of its own per configuration, so that switching between them rebuilds nothing:
#
#   scripts/build.sh release   the application alone, optimised: build/release/tolvane-ventrel
#   scripts/build.sh test      Debug, with the C++ tests and the test-only hosts: build/test
#   scripts/build.sh bench     optimised, with the benchmarks and the test-only hosts: build/bench
#
# Further arguments go to CMake. BUILD_DIR, BUILD_TYPE and BUILD_JOBS (default 4) override.
set -euo pipefail
cd "$(dirname "$0")/.."
config=${1:-release}
shift $(($# > 0 ? 1 : 0))
case "$config" in
  release) options=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DTV_BUILD_TESTS=OFF) ;;
  test) options=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" -DTV_BUILD_TESTS=ON) ;;
  bench) options=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DTV_BUILD_TESTS=ON) ;;
  *)
    echo "usage: scripts/build.sh release|test|bench [cmake options...]" >&2
    exit 2
    ;;
esac
BUILD_DIR=${BUILD_DIR:-build/$config}
node scripts/export.mjs
cmake -S . -B "$BUILD_DIR" -G Ninja "${options[@]}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-4}"
