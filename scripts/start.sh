#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Starting needs only the application itself, not the test builds.
bash scripts/build.sh -DTV_BUILD_TESTS=OFF -DTV_DIALOG_TEST_SEAM=OFF
exec ./build/tolvane-ventrel
