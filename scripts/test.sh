#!/usr/bin/env bash
# Sets up a fresh machine, builds the test configuration (build/test) and runs every test stage:
# C++ (CTest), the Windows build under Wine, the test code's types, the interface and
# real-application tests (vitest), and the fuzz targets on their seeds. Ends with one line
# "N passed, N failed" over all of them and exits non-zero on any failure.
#
# A stage is a function stage_<name> that runs its tests within the seconds it is given (through
# `bounded`) and reports them with `record <passed> <failed>`; to add one, write it, name it in
# STAGES and give it a limit in LIMITS.
#
# Nothing runs unbounded: set-up, build and every stage have a limit of their own (LIMITS, in
# seconds), each cut to what is left of the whole command's limit (TV_TEST_LIMIT, 80 minutes by
# default: CI gives a fresh machine 90). A step at its limit is ended (SIGTERM, SIGKILL 30 s later),
# counts as a failure and is named in the summary; the stages after it still run while time is left.
set -uo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build/test}
export TV_APP_BINARY=${TV_APP_BINARY:-$BUILD_DIR/tolvane-ventrel}
mkdir -p artifacts

default_limit=4800
overall_limit=${TV_TEST_LIMIT:-$default_limit}
declare -A LIMITS=([setup]=1200 [build]=1800 [ctest]=1200 [windows]=1500 [types]=600 [interface]=2400 [fuzz]=1500 [lint]=600)
# A slow machine given more time than the default gives each step the same share more: the
# build there outlasts its own limit long before the whole command would.
if [ "$overall_limit" -gt "$default_limit" ]; then
  for step in "${!LIMITS[@]}"; do LIMITS[$step]=$((LIMITS[$step] * overall_limit / default_limit)); done
fi
# The step's limit: its own, or what is left of the whole command's if that is less.
limit_of() {
  local left=$((overall_limit - SECONDS))
  echo $((left < LIMITS[$1] ? left : LIMITS[$1]))
}
# bounded <seconds> <command...>: the command, ended at the limit; 124 or 137 when it was.
bounded() {
  local limit=$1 status
  shift
  timeout --kill-after=30 "$limit" "$@"
  status=$?
  hit_limit $status && echo "test command: '$*' stopped at its limit of $limit s" >&2
  return $status
}
hit_limit() { [ "$1" -eq 124 ] || [ "$1" -eq 137 ]; }

passed=0
failed=0
summary=()
failures=()  # each failed test by name, repeated at the end so that the log's last lines tell
record() {
  passed=$((passed + $1))
  failed=$((failed + $2))
  stage_counts="$1 passed, $2 failed"
}

# The C++ tests, several at a time: each is a process of its own, with the timeout its
# registration gives it (--timeout serves one registered without).
stage_ctest() {
  local log=artifacts/ctest.log
  (cd "$BUILD_DIR" && bounded "$1" ctest --output-on-failure --timeout 300 -j "$(nproc)") 2>&1 | tee "$log"
  hit_limit "${PIPESTATUS[0]}" && stopped=1
  local line total bad skipped
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    record 0 1
    return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  skipped=$(grep -cE '^\s+[0-9]+ - .* \(Skipped\)$' "$log")
  record $((total - bad - skipped)) "$bad"
  mapfile -t -O "${#failures[@]}" failures < <(sed -n '/The following tests FAILED/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | grep -v '(Skipped)$' | sed -E 's/^\s+[0-9]+ - /ctest: /')
}

# The Windows cross build (mingw-w64, build-windows/) and its tests under Wine.
stage_windows() {
  local counts=artifacts/windows-tests.counts
  rm -f "$counts"
  bounded "$1" bash scripts/test-windows.sh --counts "$counts"
  hit_limit $? && stopped=1
  if [ -f "$counts" ]; then record $(cat "$counts"); else record 0 1; fi
}

# The test code is TypeScript too, checked as strictly as the page's own; one check.
stage_types() {
  bounded "$1" npx tsc --noEmit -p tsconfig.test.json
  local status=$?
  hit_limit $status && stopped=1
  if [ $status -eq 0 ]; then record 1 0; else record 0 1; fi
}

# Unit, browser and real-application tests under vitest.
stage_interface() {
  local counts=artifacts/interface-tests.counts
  rm -f "$counts"
  local log=artifacts/interface.log
  bounded "$1" node tests/run-interface-tests.mjs --counts "$counts" 2>&1 | tee "$log"
  hit_limit "${PIPESTATUS[0]}" && stopped=1
  if [ -f "$counts" ]; then record $(cat "$counts"); else record 0 1; fi
  mapfile -t -O "${#failures[@]}" failures < <(grep -E '^    (failed|hung): ' "$log" | sed -E 's/^    /interface: /')
}

# ESLint over the interface and its tests, and clang-format's check of the C++ sources against
# .clang-format (it lists each file that is off); two checks. The check names its version, the
# one setup installs: another one lays out the same sources differently.
stage_lint() {
  local ok=0 bad=0 status sources
  bounded "$1" npm run --silent lint
  status=$?
  hit_limit $status && stopped=1
  if [ $status -eq 0 ]; then ok=$((ok + 1)); else bad=$((bad + 1)); fi
  mapfile -d '' sources < <(find shell src context tools tests/cpp tests/hosts fuzz -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0)
  bounded "$1" clang-format-14 --dry-run --Werror "${sources[@]}"
  status=$?
  hit_limit $status && stopped=1
  if [ $status -eq 0 ]; then ok=$((ok + 1)); else bad=$((bad + 1)); fi
  record "$ok" "$bad"
}

# Every fuzz target builds and runs a few seconds from its seeds (scripts/fuzz.sh), so a target
# that no longer builds or fails on a seed fails here.
stage_fuzz() {
  local counts=artifacts/fuzz.counts
  rm -f "$counts"
  bounded "$1" bash scripts/fuzz.sh --counts "$counts" 3
  hit_limit $? && stopped=1
  if [ -f "$counts" ]; then record $(cat "$counts"); else record 0 1; fi
}

STAGES=(lint ctest windows types interface fuzz)

finish() {
  for line in "${summary[@]}"; do echo "$line"; done
  for line in "${failures[@]}"; do echo "  $line"; done
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

for step in setup build; do
  limit=$(limit_of $step)
  if [ "$step" = setup ]; then bounded "$limit" bash scripts/setup.sh; else bounded "$limit" bash scripts/build.sh test; fi
  status=$?
  if [ $status -ne 0 ]; then
    if hit_limit $status; then summary+=("$step: stopped at its limit of $limit s"); else summary+=("$step: failed"); fi
    record 0 1
    finish
  fi
done
for stage in "${STAGES[@]}"; do
  start=$SECONDS
  limit=$(limit_of "$stage")
  echo "== $stage (limit $limit s)"
  if [ "$limit" -le 0 ]; then
    record 0 1
    summary+=("$stage: not run, the test command's limit of $overall_limit s was spent")
    continue
  fi
  stage_counts=""
  stopped=0
  "stage_$stage" "$limit"
  note=""
  [ "$stopped" -eq 0 ] || note=", stopped at its limit of $limit s"
  summary+=("$stage: $stage_counts ($((SECONDS - start)) s$note)")
done
finish
