#!/usr/bin/env bash
# Builds the fuzz targets in fuzz/ with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each for a fixed time, a few at a time.
#
#   bash scripts/fuzz.sh [--counts FILE] [seconds per target] [target...]
#
# Defaults: 300 seconds, every target (each fuzz/<target>_fuzzer.cpp), FUZZ_JOBS=2 at once. Each
# target starts from its seeds in fuzz/seeds/<target> and keeps what it learns in
# build-fuzz/corpus/<target>; an input that fails lands in build-fuzz/findings/<target>/ and the
# run ends non-zero. Targets that read JSON take inputs up to 1 MiB and at most a second each, so
# an input that costs more than linear time is a finding. --counts writes "<passed> <failed>" over
# the targets (a build that fails counts as one failure).
set -uo pipefail
cd "$(dirname "$0")/.."

counts=""
if [ "${1:-}" = "--counts" ]; then
  counts=$2
  shift 2
fi
seconds=${1:-300}
shift || true
all=()
for source in fuzz/*_fuzzer.cpp; do
  name=${source#fuzz/}
  all+=("${name%_fuzzer.cpp}")
done
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
jobs=${FUZZ_JOBS:-2}
build=${FUZZ_BUILD_DIR:-build-fuzz}
clang_version=16

write_counts() {
  if [ -n "$counts" ]; then echo "$1 $2" >"$counts"; fi
}

missing=()
for p in "clang-$clang_version" "libclang-rt-$clang_version-dev"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" || {
    write_counts 0 1
    exit 1
  }
fi

if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="clang-$clang_version" -DCMAKE_CXX_COMPILER="clang++-$clang_version" \
  -DTV_BUILD_FUZZERS=ON -DTV_BUILD_TESTS=OFF >/dev/null ||
  ! cmake --build "$build" --target fuzzers -j "${BUILD_JOBS:-4}"; then
  echo "fuzz targets: build FAILED"
  write_counts 0 1
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Stacks with names and lines; the sanitizers do not find the symbolizer on PATH by themselves.
symbolizer=$(command -v "llvm-symbolizer-$clang_version" llvm-symbolizer | head -1)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(readlink -f "$symbolizer")}

# The executions the last run of a log reports.
runs_in() { grep -o 'stat::number_of_executed_units: *[0-9]*' "$1" | tail -1 | grep -o '[0-9]*$'; }

run_one() {
  local name=$1 corpus="$build/corpus/$1" findings="$build/findings/$1" log="$build/logs/$1.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  : >"$log"
  if [ ! -d "fuzz/seeds/$name" ]; then
    echo "$name: FAILED, no seeds in fuzz/seeds/$name"
    return 1
  fi
  local limits=(-max_len=65536 -timeout=10)
  case $name in
    call_decoder | release_manifest | menu_items | dialog_options | fs_arguments | channel_argument)
      limits=(-max_len=1048576 -timeout=1 -dict=fuzz/json.dict) ;;
  esac
  local binary="$build/fuzz/${name}_fuzzer" left=$seconds runs=0 stalls=0 code
  while :; do
    local started=$SECONDS
    "$binary" -max_total_time="$left" -print_final_stats=1 "${limits[@]}" -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" "$corpus" "fuzz/seeds/$name" >>"$log" 2>&1
    code=$?
    local ran
    ran=$(runs_in "$log")
    runs=$((runs + ${ran:-0}))
    left=$((left - (SECONDS - started)))
    # libFuzzer's time limit is wall time: on a loaded machine a quick input can overrun it. An
    # input that takes its time again when run alone is a finding; one that does not is a stall,
    # and fuzzing goes on.
    local unit
    unit=$(ls -t "$findings"/timeout-* 2>/dev/null | head -1)
    if ((code != 70)) || [ -z "$unit" ] || ! "$binary" "${limits[@]}" "$unit" >>"$log" 2>&1; then
      break
    fi
    mv "$unit" "$findings/stall-${unit##*/timeout-}"
    stalls=$((stalls + 1))
    ((left > 0)) || { code=0; break; }
  done
  local stalled=""
  ((stalls)) && stalled=" ($stalls time-outs under load that did not repeat alone)"
  if ((code == 0)); then
    echo "$name: ${seconds}s, $runs runs, nothing found$stalled"
  else
    echo "$name: FAILED after $runs runs; see $log and $findings/$stalled"
  fi
  return $code
}

passed=0
failed=0
settle() {
  if wait -n; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  running=$((running - 1))
}
running=0
for name in "${targets[@]}"; do
  ((running >= jobs)) && settle
  run_one "$name" &
  running=$((running + 1))
done
while ((running > 0)); do settle; done
write_counts "$passed" "$failed"
((failed == 0))
