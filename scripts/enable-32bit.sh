#!/usr/bin/env bash
# Makes 32-bit x86 programs run on this machine. A tiny 32-bit program is
# built and started; when the kernel refuses it, Debian's qemu-user is
# installed and qemu-i386 registered with binfmt_misc for 32-bit x86 ELF
# programs, fixed-address (ET_EXEC) and position-independent (ET_DYN) alike.
# The registration uses the F flag, so the kernel opens the interpreter once,
# at registration, and it serves every later program whatever its mount
# namespace. A registration already there is left alone.
#
# Exit status: 0 when 32-bit programs run natively or through binfmt_misc;
# 3 when they can only run with qemu-i386 named on the command line (no
# binfmt_misc here), which the test command then does itself; 1 on any other
# failure, with the reason.
set -euo pipefail

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
binfmt=/proc/sys/fs/binfmt_misc
entry=qemu-i386-zavro

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'int main(void) { return 0; }\n' >"$probe/probe.c"
if ! gcc -m32 -o "$probe/probe32" "$probe/probe.c" 2>"$probe/cc.log"; then
  echo "enable-32bit: cannot build a 32-bit program:" >&2
  cat "$probe/cc.log" >&2
  exit 1
fi
"$probe/probe32" 2>/dev/null && exit 0

echo "enable-32bit: this kernel does not run 32-bit programs; using qemu-i386"
if [ ! -x /usr/bin/qemu-i386 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends qemu-user
fi
/usr/bin/qemu-i386 -L / "$probe/probe32" || {
  echo "enable-32bit: qemu-i386 cannot run a 32-bit program either" >&2
  exit 1
}

if [ ! -e "$binfmt/register" ]; then
  if ! grep -qw binfmt_misc /proc/filesystems; then
    echo "enable-32bit: the kernel has no binfmt_misc; 32-bit programs run only through qemu-i386 named on the command line" >&2
    exit 3
  fi
  $sudo mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || {
    echo "enable-32bit: binfmt_misc cannot be mounted at $binfmt; 32-bit programs run only through qemu-i386 named on the command line" >&2
    exit 3
  }
fi

# Any entry that already hands 32-bit x86 programs to an interpreter is kept
# (ours from an earlier run, or Debian's qemu-user-binfmt).
registered=no
for existing in "$binfmt"/*; do
  case $(basename "$existing") in register|status) continue ;; esac
  if grep -q '^enabled' "$existing" && grep -q '^magic 7f454c460101010000000000000000000200030' "$existing"; then
    registered=yes
  fi
done
if [ "$registered" = no ]; then
  # ELF, 32-bit, little-endian, machine 3 (i386); the mask lets e_type be 2 or 3.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s\n' ":$entry:M::$magic:$mask:/usr/bin/qemu-i386:F" | $sudo tee "$binfmt/register" >/dev/null || {
    echo "enable-32bit: binfmt_misc refused the qemu-i386 registration; 32-bit programs run only through qemu-i386 named on the command line" >&2
    exit 3
  }
fi

if "$probe/probe32"; then
  echo "enable-32bit: 32-bit programs now run through qemu-i386 (binfmt_misc)"
  exit 0
fi
echo "enable-32bit: a 32-bit program still does not run after the qemu-i386 registration" >&2
exit 1
