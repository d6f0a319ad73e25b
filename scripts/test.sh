#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test: C++ (CTest) and interface (vitest).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
BUILD_TYPE=${BUILD_TYPE:-Debug} bash scripts/build.sh -DTV_BUILD_TESTS=ON -DTV_DIALOG_TEST_SEAM=ON || exit 1

status=0
(cd build && ctest --output-on-failure) || status=1
bash scripts/test-windows.sh || status=1
node tests/run-interface-tests.mjs || status=1
exit $status
