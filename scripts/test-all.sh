#!/usr/bin/env bash
# Builds the 32-bit deliverable and a native copy and runs the whole test
# suite on both, then runs each fuzz target briefly.
#  - build/i386: the 32-bit x86 library as delivered (g++ -m32), with the
#    tests. Where the kernel does not run 32-bit programs, setup-deps.sh has
#    registered qemu-i386 with binfmt_misc; where even that is impossible the
#    build runs its programs through qemu-i386 named on the command line.
#  - build/native-clang: clang under AddressSanitizer and UndefinedBehaviorSanitizer
#    with libFuzzer's coverage, so the one build serves the native tests and
#    the fuzz targets.
# Each stage prints its time as it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
started=$SECONDS

stage() {  # name, command...
  local name=$1 begun=$SECONDS result=0
  shift
  echo "== $name"
  "$@" || result=$?
  echo "== $name: $((SECONDS - begun)) s (total $((SECONDS - started)) s)$([ $result -eq 0 ] || echo ", failed")"
  return $result
}

build() {  # folder, cmake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DZAVRO_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

run_tests() {  # folder
  (cd "$1" && ctest -j "$jobs" --output-on-failure)
}

stage "set-up" bash scripts/setup-deps.sh

# How the 32-bit programs run here.
i386_options=(-DZAVRO_M32=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
way=0
bash scripts/enable-32bit.sh >/dev/null 2>&1 || way=$?
case $way in
  0) ;;
  3) echo "32-bit programs run through qemu-i386 named on the command line (no binfmt_misc)"
     i386_options+=("-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/qemu-i386;-L;/") ;;
  *) bash scripts/enable-32bit.sh; exit 1 ;;
esac

status=0
stage "build of build/i386" build build/i386 "${i386_options[@]}"
stage "tests of build/i386" run_tests build/i386 || status=1
CC=clang CXX=clang++ stage "build of build/native-clang" build build/native-clang -DZAVRO_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
stage "tests of build/native-clang" run_tests build/native-clang || status=1
ZAVRO_FUZZ_BUILD=build/native-clang stage "fuzz targets" bash scripts/fuzz.sh "${ZAVRO_FUZZ_SECONDS:-10}" || status=1
echo "== all stages: $((SECONDS - started)) s"
exit $status
