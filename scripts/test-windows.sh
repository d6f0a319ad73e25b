#!/usr/bin/env bash
# The Windows stage of the test command: cross-builds the Windows targets with mingw-w64 into
# build-windows/ and runs their tests under Wine. Its last line counts them:
# "windows: N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Debug -DTV_BUILD_TESTS=ON >/dev/null || exit 1
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-4}" || exit 1

# The first run makes the Wine prefix (some seconds, once). Then one Wine server and Wine's own
# services serve every test program, which would otherwise each start their own; the services
# start here, so they hold none of CTest's output pipes. All end by themselves five seconds
# after the last test program.
WINEPREFIX=$(bash scripts/wine-run.sh --print-prefix)
export WINEPREFIX
if [ ! -d "$WINEPREFIX" ]; then
  bash scripts/wine-run.sh wineboot --init </dev/null >/dev/null 2>&1 || exit 1
fi
wineserver -w
wineserver -p5 </dev/null >/dev/null 2>&1
bash scripts/wine-run.sh wineboot </dev/null >/dev/null 2>&1 || exit 1

log=$(mktemp)
ctest --test-dir "$BUILD_DIR" -j "${BUILD_JOBS:-4}" --output-on-failure 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
rm -f "$log"
total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
if [ -z "$summary" ]; then total=0; failed=0; status=1; fi
echo "windows: $((total - failed)) passed, $failed failed"
exit "$status"
