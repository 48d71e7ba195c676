#!/usr/bin/env bash
# Installs what the two builds need on Debian: the 32-bit toolchain, the
# Big Integer kit and OpenSSL's libcrypto for both architectures, CMake,
# GoogleTest sources, Google Benchmark, the Info-ZIP programs, strace (the
# kill-at-any-write test of the day journal) and xmllint (the writer tests
# check every XML document they write). Does nothing when all are present.
set -euo pipefail

packages=(g++ g++-multilib cmake make googletest libbenchmark-dev
          libbigint-dev:amd64 libbigint-dev:i386 libssl-dev:amd64 libssl-dev:i386
          libc6:i386 zip unzip binutils openssl coreutils strace libxml2-utils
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
