#!/usr/bin/env bash
# Builds the fuzzers with clang in the folder $1 (default /tmp/vantu-fuzz), writes their seed
# corpora (with the earlier findings kept in tests/damaged/data) and runs each for about a minute
# (VANTU_FUZZ_TIME seconds): the file fuzzer (the file layer) and the interface fuzzer (every object
# of a page or storage file through the exported functions). Exits non-zero on any finding (crash,
# sanitizer report, leak, timeout) and on a failed build.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="${1:-/tmp/vantu-fuzz}"
seconds="${VANTU_FUZZ_TIME:-60}"

# A folder configured with another compiler cannot be switched to clang in place.
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVANTU_FUZZ=ON -DVANTU_TESTS=OFF -DVANTU_BENCH=OFF -DVANTU_SANITIZE=OFF
ninja -C "$build" -j4 vantufile_fuzz vantuapi_fuzz vantu_fuzz_corpus

corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
python3 "$here/make_seeds.py" "$corpus"
# Real files: written by the library at every file version, and those of the example program.
real="$build/fuzz-corpus-api"
mkdir -p "$real"
"$build/fuzz/vantu_fuzz_corpus" "$real"
cp "$root"/build/example-out/* "$real"/ 2>/dev/null || true
# The files that once took the process down (the damaged-file tests open them too) seed both.
cp "$root"/tests/damaged/data/*.qzt "$corpus"/
cp "$root"/tests/damaged/data/*.qzt "$real"/

# The corpus grows across runs in the same folder; findings land in $artifacts.
"$build/fuzz/vantufile_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" "$real"

# In a folder of its own: an output document a storage names is taken from the working folder.
mkdir -p "$build/fuzz-api-work"
(cd "$build/fuzz-api-work" && "$build/fuzz/vantuapi_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 -artifact_prefix="$artifacts/" -print_final_stats=1 "$real")
