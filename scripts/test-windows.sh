#!/usr/bin/env bash
# The Windows stage of the test command: cross-builds the Windows targets with mingw-w64 into
# build-windows/ and runs their tests under Wine. Its last line counts them:
# "windows: N passed, N failed"; with --counts FILE it also writes "N N" (passed, failed) there.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}
counts_file=""
[ "${1:-}" = --counts ] && counts_file=${2:?--counts needs a file}
report() {
  echo "windows: $1 passed, $2 failed"
  [ -z "$counts_file" ] || echo "$1 $2" >"$counts_file"
}

if ! cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Debug -DTV_BUILD_TESTS=ON >/dev/null ||
  ! cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-4}"; then
  report 0 1
  exit 1
fi

# The first run makes the Wine prefix (some seconds, once). Then one Wine server and Wine's own
# services serve every test program, which would otherwise each start their own; the services
# start here, so they hold none of CTest's output pipes. They stay through gaps between test
# programs, which a busy machine makes long, so that no program meets a server that is just
# ending; they end with this script, or by themselves ten minutes after it was stopped.
WINEPREFIX=$(bash scripts/wine-run.sh --print-prefix)
export WINEPREFIX
if [ ! -d "$WINEPREFIX" ]; then
  bash scripts/wine-run.sh wineboot --init </dev/null >/dev/null 2>&1 || { report 0 1; exit 1; }
fi
wineserver -w
wineserver -p600 </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null' EXIT
bash scripts/wine-run.sh wineboot </dev/null >/dev/null 2>&1 || { report 0 1; exit 1; }

log=$(mktemp)
ctest --test-dir "$BUILD_DIR" -j "${BUILD_JOBS:-4}" --timeout 600 --output-on-failure 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
# A test skipped where the build lacks what it needs (it says why) counts neither way.
skipped=$(grep -cE '^\s+[0-9]+ - .* \(Skipped\)$' "$log")
if [ -z "$summary" ]; then total=1; failed=1; skipped=0; status=1; fi
rm -f "$log"
report $((total - failed - skipped)) "$failed"
exit "$status"
