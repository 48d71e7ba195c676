#!/usr/bin/env bash
# Installs the build into a fresh prefix, builds a small C program against
# the installed files the two ways a program's build finds them (pkg-config
# and CMake's find_package; the shared library and the relocatable object),
# and runs each against the emulated printer. CC and CXX name the build's
# compilers (a sanitized build's programs need its own sanitizer runtimes).
#   install_test.sh <build folder> <printer tool> <flags a program needs with this build (architecture, sanitizers)>
#                   [the command that runs this build's programs, when the kernel cannot (qemu-i386)]
set -euo pipefail
build=$1
tool=$2
flags=${3:-}
flags=${flags//;/ }
emulator=${4:-}
emulator=${emulator//;/ }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
printer=""
trap '[ -n "$printer" ] && kill "$printer" 2>/dev/null; rm -rf "$work"' EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name zavrofiscal.pc)")/..

export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046,SC2086
"${CC:-cc}" $flags -o "$work/pc_shared" "$here/install/consumer.c" $(pkg-config --cflags --libs zavrofiscal)
# shellcheck disable=SC2046,SC2086
"${CXX:-c++}" $flags -o "$work/pc_object" -x c "$here/install/consumer.c" -x none $(pkg-config --cflags zavrofiscal) \
  "$(pkg-config --variable=object zavrofiscal)" $(pkg-config --static --libs-only-l zavrofiscal | sed 's/-lzavrofiscal//')

cmake -S "$here/install" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/cmake" >/dev/null

# shellcheck disable=SC2086
$emulator "$tool" "$work/device" &
printer=$!
for _ in $(seq 100); do [ -s "$work/device" ] && break; sleep 0.05; done
device=$(cat "$work/device")

cd "$work"
for program in pc_shared pc_object cmake/consumer_shared cmake/consumer_object; do
  # shellcheck disable=SC2086
  LD_LIBRARY_PATH=$libdir $emulator "$work/$program" "$device"
done
