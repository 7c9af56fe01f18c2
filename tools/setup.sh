#!/usr/bin/env bash
# Installs the Debian packages that building and testing the library need and that the machine
# lacks; does nothing when every one is there. Run as root, or as a user who may use sudo.
#
#   tools/setup.sh          what the build, the tests and the benchmarks need
#   tools/setup.sh --ci     also what continuous integration adds: clang and its sanitizer
#                           runtime (fuzzing) and SQLite and LMDB (the benchmarks' comparisons)
#
# libpng and libtiff are needed: page images come as PNG and TIFF files, and configuring without
# them fails unless a format is turned off (-DVANTU_WITH_PNG=OFF, -DVANTU_WITH_TIFF=OFF).
set -euo pipefail

packages=(cmake ninja-build g++ binutils pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev libtiff-dev)
case "${1:-}" in
  "") ;;
  --ci) packages+=(clang libclang-rt-14-dev libsqlite3-dev liblmdb-dev) ;;
  *) echo "usage: $0 [--ci]" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup: not a Debian system; install by hand: ${packages[*]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: missing ${missing[*]}; run this script as root or install sudo" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
