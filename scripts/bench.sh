#!/usr/bin/env bash
# Builds the benchmark configuration (optimised, build/bench) and runs the benchmarks: host
# start-up and memory against MiniBrowser on the same export, serving every embedded file against
# reading it from disk, and the interface's own benchmarks. Figures are medians of several runs;
# the machine may be noisy. Every .mjs file directly in tests/bench is a benchmark; what they
# share lives in tests/bench/support/.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build/bench}
FRONTEND_DIR=${TV_FRONTEND_DIR:-$PWD/out}
export TV_APP_BINARY=${TV_APP_BINARY:-$BUILD_DIR/tolvane-ventrel}

if [ -z "${TV_BENCH_SKIP_BUILD:-}" ]; then
  bash scripts/setup.sh || exit 1
  # The test-only host with scripted dialogs lets the save benchmarks run without a dialog window.
  BUILD_DIR=$BUILD_DIR bash scripts/build.sh bench -DTV_FRONTEND_DIR="$FRONTEND_DIR" || exit 1
fi

status=0
echo "== serving the embedded files"
"$BUILD_DIR/tests/bench/tv_bench_asset_serving" "$FRONTEND_DIR" 20 || status=1
echo "== host start-up and memory"
node tests/bench/hostStartup.mjs "$FRONTEND_DIR" 5 || status=1
for rows in 1000 10000; do
  echo "== statistics of 8 samples of $rows rows against sorting the same values"
  TV_BENCH_ROWS=$rows node tests/bench/statistics.mjs || status=1
done
echo "== the running application: large pastes, memory and interactive start-up against MiniBrowser"
node tests/bench/appPaste.mjs "$FRONTEND_DIR" 3 || status=1
echo "== the running application: clicks, keys, commits, the chart dialog and the saves with large samples"
echo "load before: $(uptime)"
node tests/bench/appInteraction.mjs 3 || status=1
echo "load after: $(uptime)"
echo "== the running application: the first screen and its fonts"
node tests/bench/appFirstScreen.mjs 5 || status=1
for bench in tests/bench/*.mjs; do
  case "$bench" in
    tests/bench/hostStartup.mjs | tests/bench/appPaste.mjs | tests/bench/statistics.mjs) continue ;;
    tests/bench/appInteraction.mjs | tests/bench/appFirstScreen.mjs) continue ;;
  esac
  echo "== $bench"
  node "$bench" || status=1
done
if [ -f tests/bench/charts.config.ts ]; then
  echo "== charts: drawing the three chart cards with 8 samples of 1,000 rows (Chromium)"
  # The fixture build is chatty; keep the figure, and everything when the run fails.
  if out=$(VITE_CONFIG_NATIVE_IGNORE_WARNING=true npx vitest run --config tests/bench/charts.config.ts 2>&1); then
    printf '%s\n' "$out" | sed 's/\x1b\[[0-9;]*m//g' | grep -F "three chart cards,"
  else
    printf '%s\n' "$out" | tail -40
    status=1
  fi
fi
exit $status
