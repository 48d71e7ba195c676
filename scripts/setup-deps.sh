#!/usr/bin/env bash
# Installs what the two builds need on Debian: the 32-bit toolchain, the
# Big Integer kit and OpenSSL's libcrypto for both architectures, CMake,
# GoogleTest sources, Google Benchmark, the Info-ZIP programs, strace (the
# kill-at-any-write test of the day journal), xmllint (the writer tests
# check every XML document they write) and exfatprogs with exfat-fuse (the
# data-file chain on an exFAT drive mounted from an image, run as root).
# Does nothing when all are present.
#
# Then makes sure 32-bit x86 programs run. Where the kernel refuses them, it
# installs Debian's qemu-user and registers qemu-i386 with the kernel's
# binfmt_misc for 32-bit x86 ELF programs, so that the 32-bit tests run as
# they would on a kernel with 32-bit support. Where even that is impossible
# it says so, and the test command runs the 32-bit programs through
# qemu-i386 itself.
set -euo pipefail

packages=(g++ g++-multilib cmake make googletest libbenchmark-dev
          libbigint-dev:amd64 libbigint-dev:i386 libssl-dev:amd64 libssl-dev:i386
          libc6:i386 zip unzip binutils openssl coreutils strace libxml2-utils
          clang libclang-rt-dev pkg-config exfatprogs exfat-fuse)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

install_packages() {  # package...
  local missing=() p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_packages "${packages[@]}"
# 3: 32-bit programs run only through qemu-i386 named on the command line,
# which the test command arranges.
way=0
bash "$(dirname "$0")/enable-32bit.sh" || way=$?
[ "$way" -eq 0 ] || [ "$way" -eq 3 ] || exit "$way"
