#!/usr/bin/env bash
# Sets up a fresh machine, builds the application (build/release) and starts it; needs a display.
# Once built, ./build/release/tolvane-ventrel starts it again without a rebuild.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
exec ./build/release/tolvane-ventrel
