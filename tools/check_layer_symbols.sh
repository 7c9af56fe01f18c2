#!/usr/bin/env bash
# Checks that the layers hold for calls as they do for includes (tools/check_layers.sh gives the
# order): every symbol the objects of a layer use is defined in that layer or in one below it.
# An include check alone misses a call that goes up through a declaration the lower layer writes
# itself; the built objects show every such use.
#
# It reads the objects of a build: build/CMakeFiles/vantu_objects.dir/<folder>/ for the library's
# folders, build/platform/{korvi,tesmo}/CMakeFiles/*.dir/ for the platform. An object whose source
# is gone (a file moved or removed since the build began) is left out: it is no longer linked. A symbol counts as
# defined by the lowest layer that defines it strongly (nm types T, D, B, R); a weak or COMDAT
# definition (an inline function or template made in every object that uses it) is a definition
# too, so an instantiation made in several layers is never a use upwards. A use is reported only
# when the symbol is defined in a layer above the one using it and in none at or below it.
# Symbols no folder of ours defines (the C++ runtime, libc, libpng, libtiff) are left alone.
#
# Usage: tools/check_layer_symbols.sh <build dir>. Prints every upward use, with the object that
# makes it and the layer that defines the symbol, and exits 1 when there is one.
set -euo pipefail

build=${1:?usage: check_layer_symbols.sh <build dir>}
objects=$build/CMakeFiles/vantu_objects.dir
if [ ! -d "$objects" ]; then
    echo "layer symbols: no objects of the library under $objects (build the library first)"
    exit 2
fi

source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
if [ -z "$source" ] || [ ! -d "$source" ]; then
    echo "layer symbols: $build/CMakeCache.txt names no source folder"
    exit 2
fi

# The order is the include check's, read from its one line.
eval "$(grep -m1 '^order=(' "$(dirname "$0")/check_layers.sh")"

# One line per symbol of every object: "<rank> <layer> <object> <type> <symbol>". The objects of
# `dir` are those of the sources in `sources` (<name>.cpp.o of <name>.cpp, sub-folders alike).
list_symbols() {
    local rank=$1 layer=$2 dir=$3 sources=$4
    local -a files=()
    local object
    [ -d "$dir" ] || return 0
    while IFS= read -r object; do
        local relative=${object#"$dir"/}
        [ -f "$sources/${relative%.o}" ] && files+=("$object")
    done < <(find "$dir" -name '*.o' | sort)
    [ "${#files[@]}" -gt 0 ] || return 0
    # -A prefixes every line with "file:"; -P gives "symbol type [value size]".
    nm -A -P "${files[@]}" | awk -v rank="$rank" -v layer="$layer" -v root="$build/" '{
        file = $1; sub(/:$/, "", file); sub(/^.*\]/, "", file); sub(root, "", file)
        print rank, layer, file, $3, $2
    }'
}

table=$(
    for i in "${!order[@]}"; do
        layer=${order[$i]}
        case $layer in
        platform)
            for lib in korvi tesmo; do
                for dir in "$build"/platform/$lib/CMakeFiles/*.dir; do
                    list_symbols "$i" platform "$dir" "$source/platform/$lib"
                done
            done
            ;;
        include) ;;
        *) list_symbols "$i" "$layer" "$objects/$layer" "$source/$layer" ;;
        esac
    done
)

# First pass: the lowest layer defining each symbol at all, and the lowest defining it strongly.
# Second pass: every undefined use (U, and w: a weak use is still a use) of a symbol defined only
# above the layer of the object using it.
report=$(awk '
    function defines(t) { return t ~ /^[TDBRVWuiGS]$/ }
    function strong(t) { return t ~ /^[TDBRGS]$/ }
    {
        rank = $1; layer = $2; file = $3; type = $4; sym = $5
        if (defines(type) && (!(sym in low) || rank < low[sym])) low[sym] = rank
        if (strong(type) && (!(sym in home) || rank < home[sym])) { home[sym] = rank; homeName[sym] = layer }
        if (type == "U" || type == "w") { n++; useRank[n] = rank; useLayer[n] = layer; useFile[n] = file; useSym[n] = sym }
    }
    END {
        for (i = 1; i <= n; i++) {
            s = useSym[i]
            if (!(s in low) || low[s] <= useRank[i]) continue
            where = (s in homeName) ? homeName[s] : "(weak only)"
            print useFile[i] "\t" useLayer[i] "\t" where "\t" s
        }
    }' <<<"$table" | sort -u)

if [ -n "$report" ]; then
    while IFS=$'\t' read -r file layer where sym; do
        echo "$file: $layer uses $(c++filt <<<"$sym"), which $where defines, a layer above it"
    done <<<"$report"
    count=$(cut -f4 <<<"$report" | sort -u | wc -l)
    echo "layer symbols: $count symbols used below the layer that defines them (order, lowest first: ${order[*]})"
    exit 1
fi
echo "layer symbols: every symbol is used at or above the layer that defines it (order, lowest first: ${order[*]})"
