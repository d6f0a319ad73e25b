#!/usr/bin/env bash
# Sets up a fresh machine, builds the test configuration (build/test) and runs every test stage:
# C++ (CTest), the Windows build under Wine, the test code's types, and the interface and
# real-application tests (vitest). Ends with one line "N passed, N failed" over all of them and
# exits non-zero on any failure.
#
# A stage is a function stage_<name> that runs its tests and reports them with
# `record <passed> <failed>`; to add one, write it and name it in STAGES.
set -uo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build/test}
export TV_APP_BINARY=${TV_APP_BINARY:-$BUILD_DIR/tolvane-ventrel}
mkdir -p artifacts

passed=0
failed=0
summary=()
record() {
  passed=$((passed + $1))
  failed=$((failed + $2))
  stage_counts="$1 passed, $2 failed"
}

# The C++ tests, several at a time: each is a process of its own.
stage_ctest() {
  local log=artifacts/ctest.log
  (cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)") 2>&1 | tee "$log"
  local line total bad
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    record 0 1
    return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  record $((total - bad)) "$bad"
}

# The Windows cross build (mingw-w64, build-windows/) and its tests under Wine.
stage_windows() {
  local counts=artifacts/windows-tests.counts
  rm -f "$counts"
  bash scripts/test-windows.sh --counts "$counts"
  if [ -f "$counts" ]; then record $(cat "$counts"); else record 0 1; fi
}

# The test code is TypeScript too, checked as strictly as the page's own; one check.
stage_types() {
  if npx tsc --noEmit -p tsconfig.test.json; then record 1 0; else record 0 1; fi
}

# Unit, browser and real-application tests under vitest.
stage_interface() {
  local counts=artifacts/interface-tests.counts
  rm -f "$counts"
  node tests/run-interface-tests.mjs --counts "$counts"
  if [ -f "$counts" ]; then record $(cat "$counts"); else record 0 1; fi
}

# ESLint over the interface and its tests, and clang-format's check of the C++ sources against
# .clang-format (it lists each file that is off); two checks.
stage_lint() {
  local ok=0 bad=0 sources
  if npm run --silent lint; then ok=$((ok + 1)); else bad=$((bad + 1)); fi
  mapfile -d '' sources < <(find shell src context tools tests/cpp fuzz -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0)
  if clang-format --dry-run --Werror "${sources[@]}"; then ok=$((ok + 1)); else bad=$((bad + 1)); fi
  record "$ok" "$bad"
}

STAGES=(lint ctest windows types interface)

finish() {
  for line in "${summary[@]}"; do echo "$line"; done
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

if ! bash scripts/setup.sh || ! bash scripts/build.sh test; then
  summary+=("build: failed")
  record 0 1
  finish
fi
for stage in "${STAGES[@]}"; do
  echo "== $stage"
  start=$SECONDS
  stage_counts=""
  "stage_$stage"
  summary+=("$stage: $stage_counts ($((SECONDS - start)) s)")
done
finish
