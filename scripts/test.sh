#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test: C++ (CTest), the Windows build
# under Wine (scripts/test-windows.sh) and interface (vitest).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
BUILD_TYPE=${BUILD_TYPE:-Debug} bash scripts/build.sh -DTV_BUILD_TESTS=ON -DTV_DIALOG_TEST_SEAM=ON || exit 1

status=0
(cd build && ctest --output-on-failure) || status=1
counts=$(mktemp -d)
bash scripts/test-windows.sh --counts "$counts/windows" || status=1
node tests/run-interface-tests.mjs | tee "$counts/interface.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
# The closing line counts the Windows tests beside the interface runner's own.
read -r windows_passed windows_failed 2>/dev/null <"$counts/windows" || { windows_passed=0 windows_failed=1; }
read -r interface_passed interface_failed < <(tail -1 "$counts/interface.log" |
  sed -nE 's/^([0-9]+) passed, ([0-9]+) failed$/\1 \2/p') || { interface_passed=0 interface_failed=1; }
rm -rf "$counts"
echo "$((windows_passed + interface_passed)) passed, $((windows_failed + interface_failed)) failed"
exit $status
