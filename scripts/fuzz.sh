#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while, starting from its
# seed corpus (the corpus in the tree is not changed; new inputs stay in a
# temporary folder). A target that fails leaves its input in <build>/crashes/.
# The MFD analyser's target, whose inputs are whole images, runs four times
# as long as the others. Targets run side by side, one per job.
#   scripts/fuzz.sh [seconds per target, default 20] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
jobs=${ZAVRO_JOBS:-$(nproc)}

# ZAVRO_FUZZ_BUILD names a clang build made with ZAVRO_FUZZ=ON to use (the
# test command's); without it the targets get a build of their own.
build=${ZAVRO_FUZZ_BUILD:-build/fuzz}
if [ -z "${ZAVRO_FUZZ_BUILD:-}" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DZAVRO_FUZZ=ON -DZAVRO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

mkdir -p "$build/crashes" "$build/logs"

# One target's run; its report goes to its own log, printed when it ends.
fuzz_one() {  # target
  local target=$1 corpus target_seconds=$seconds
  corpus=$(mktemp -d)
  cp -r "tests/fuzz/corpus/$target/." "$corpus/"
  if [ "$target" = mfd_fuzz ]; then target_seconds=$((seconds * 4)); fi
  local result=0
  (cd "$build" && "./tests/fuzz/$target" -max_total_time="$target_seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="crashes/$target-" "$corpus") >"$build/logs/$target.log" 2>&1 || result=1
  rm -rf "$corpus"
  echo "== fuzzed $target for ${target_seconds}s"
  tail -n 12 "$build/logs/$target.log"
  return $result
}

# The targets run side by side, as many at a time as there are jobs.
status=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
