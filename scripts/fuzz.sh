#!/usr/bin/env bash
# Builds the fuzz targets in fuzz/ with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each for a fixed time, a few at a time.
#
#   bash scripts/fuzz.sh [seconds per target] [target...]
#
# Defaults: 300 seconds, every target, FUZZ_JOBS=2 at once. Each target starts from its seeds
# in fuzz/seeds/<target> and keeps what it learns in build-fuzz/corpus/<target>; an input that
# fails lands in build-fuzz/findings/<target>/ and the run ends non-zero.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
shift || true
all=(call_decoder served_path release_manifest minisign zip_reader semver rfc3339)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
jobs=${FUZZ_JOBS:-2}
build=${FUZZ_BUILD_DIR:-build-fuzz}
clang_version=16

missing=()
for p in "clang-$clang_version" "libclang-rt-$clang_version-dev"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" || exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="clang-$clang_version" -DCMAKE_CXX_COMPILER="clang++-$clang_version" \
  -DTV_BUILD_FUZZERS=ON -DTV_BUILD_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" --target fuzzers -j "${BUILD_JOBS:-4}" || exit 1

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

run_one() {
  local name=$1 corpus="$build/corpus/$1" findings="$build/findings/$1" log="$build/logs/$1.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local dict=()
  case $name in call_decoder | release_manifest) dict=(-dict=fuzz/json.dict) ;; esac
  "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 "${dict[@]}" -artifact_prefix="$findings/" \
    "$corpus" "fuzz/seeds/$name" >"$log" 2>&1
  local code=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  if ((code == 0)); then
    echo "$name: ${seconds}s, ${runs:-?} runs, nothing found"
  else
    echo "$name: FAILED after ${runs:-?} runs; see $log and $findings/"
  fi
  return $code
}

status=0
running=0
for name in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
