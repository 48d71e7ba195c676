#!/usr/bin/env bash
# Installs what the two builds need on Debian: the 32-bit toolchain and the
# Big Integer kit for both architectures, CMake, GoogleTest sources, Google
# Benchmark and the Info-ZIP programs. Does nothing when all are present.
set -euo pipefail

packages=(g++ g++-multilib cmake make googletest libbenchmark-dev
          libbigint-dev:amd64 libbigint-dev:i386 libc6:i386 zip unzip binutils openssl coreutils
          clang libclang-rt-dev pkg-config)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo dpkg --add-architecture i386
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${packages[@]}"
