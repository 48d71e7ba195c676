#!/usr/bin/env bash
# Builds the 32-bit deliverable and the native copy (under AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs the whole test suite on both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

build() {  # folder, cmake options...
  local dir=$1; shift
  cmake -S . -B "$dir" -DZAVRO_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build/i386 -DZAVRO_M32=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
build build/native-sanitized -DZAVRO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

status=0
for dir in build/i386 build/native-sanitized; do
  echo "== tests of $dir"
  (cd "$dir" && ctest -j "$jobs" --output-on-failure) || status=1
done
# Each fuzz target runs briefly from its seed corpus (a clang build of its own).
echo "== fuzz targets"
bash scripts/fuzz.sh "${ZAVRO_FUZZ_SECONDS:-15}" || status=1
exit $status
