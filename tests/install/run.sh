#!/usr/bin/env bash
# Installs a built tree into a temporary prefix, checks what was installed, then builds the consumer
# program against the installed package alone, once through CMake (find_package) and once through
# pkg-config, and runs both builds without LD_LIBRARY_PATH.
#
#   run.sh BUILD_DIR WORK_DIR CXX [FLAGS]
#
# FLAGS go to the consumer's compile and link (the sanitizers, for a sanitized tree).
set -euo pipefail

build="$1"
work="$2"
cxx="$3"
flags="${4:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
prefix="$work/prefix"
unset LD_LIBRARY_PATH

fail() { echo "install test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"

pc="$(find "$prefix" -name vantumgr.pc -print -quit)"
[ -n "$pc" ] || fail "no vantumgr.pc installed"
libdir="$(dirname "$(dirname "$pc")")"
lib="$(find "$libdir" -maxdepth 1 -name 'libvantumgr.so.*.*' -print -quit)"
[ -n "$lib" ] || fail "no versioned libvantumgr.so installed"
for f in "$libdir/libvantumgr.so" "$libdir/libtesmo.so" "$libdir/cmake/vantumgr/vantumgrConfig.cmake" \
         "$libdir/cmake/vantumgr/vantumgrConfigVersion.cmake" "$libdir/pkgconfig/tesmo.pc" \
         "$prefix/include/vantumgr/VantuStorage.h" "$prefix/include/vantumgr/VantuPhysImages.h" \
         "$prefix/include/tesmo/image.h" "$prefix/include/tesmo/geometry.h"; do
  [ -e "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
for f in "$prefix/include/tesmo/image_testing.h" "$prefix/include/tesmo/tesmo_testing.h"; do
  [ ! -e "$f" ] || fail "the kernel's test hooks header was installed: ${f#"$prefix"/}"
done
readelf -d "$lib" | grep -q 'SONAME.*\[libvantumgr\.so\.[0-9]*\]' || fail "libvantumgr has no versioned soname"
readelf -d "$lib" | grep -q 'NEEDED.*\[libtesmo\.so\.[0-9]*\]' || fail "libvantumgr does not link the kernel library"
if readelf -d "$lib" "$libdir"/libtesmo.so.*.* | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
  fail "an installed library still looks for libraries in the build tree"
fi

echo "== consumer through find_package"
cmake -S "$here/consumer" -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$prefix" >"$work/cmake-configure.log" ||
  { cat "$work/cmake-configure.log"; fail "the consumer's configuration failed"; }
cmake --build "$work/cmake" || fail "the consumer's build through CMake failed"
mkdir -p "$work/run-cmake"
"$work/cmake/vantu_consumer" "$work/run-cmake" || fail "the consumer built through CMake failed"

echo "== consumer through pkg-config"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
cflags="$(pkg-config --cflags vantumgr)" || fail "pkg-config knows no vantumgr"
libs="$(pkg-config --libs vantumgr)"
mkdir -p "$work/pkg-config" "$work/run-pkg-config"
# shellcheck disable=SC2086 # the flags are lists of words
"$cxx" -std=c++20 $flags $cflags "$here/consumer/consumer.cpp" -o "$work/pkg-config/vantu_consumer" $libs \
  -Wl,-rpath,"$(pkg-config --variable=libdir vantumgr)" || fail "the consumer's build through pkg-config failed"
"$work/pkg-config/vantu_consumer" "$work/run-pkg-config" || fail "the consumer built through pkg-config failed"
