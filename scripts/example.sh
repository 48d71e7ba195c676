#!/usr/bin/env bash
# Sets up, builds the library (native, optimised) and runs the example
# program against the emulated printer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j "$(nproc)" --target zavro_example
./build/native/examples/zavro_example
