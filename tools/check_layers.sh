#!/usr/bin/env bash
# Checks that the library's folders depend one way only: a file may include headers of its own
# layer and of the layers below it, never of a layer above. The layers, lowest first:
#
#   platform   the stand-ins of the sibling libraries (platform/korvi, platform/tesmo; included as
#              "korvi/..." and "tesmo/...")
#   include    the exported interface (headers included without a folder, usable everywhere)
#   codec      reading and writing records, and how every layer raises its errors
#   core       file, object table, manager, call protocol, objects, storage and page headers,
#              names and the pieces of dumps
#   blocks     the stored building blocks: lists, grids, formats, dumps of records, defaults
#   physical   the families, each above the one before it: physical pages,
#   document   the logical document,
#   logical    the logical pages,
#   output     the output document,
#   convert    the converter of old files
#   startup    the start-up list that registers every family
#
# tools/check_layer_symbols.sh checks the same order for calls, from the built objects; it reads
# the order from the line below.
#
# An include is checked where it leads. A path that starts with "./" or "../" is taken from the
# including file's folder, "<../x>" from include/; any other is taken from that folder when the file
# is there (as the compiler looks first) and from the source root otherwise, with its "." and ".."
# folded away: "../logical/LLPara.h" in blocks/ and "core/../logical/LLPara.h" both lead to logical/.
#
# Usage: tools/check_layers.sh [source root]. Prints every include that goes upwards, into a folder
# that is no layer or out of the source root, and exits 1 when there is one.
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
cd "$root"

order=(platform include codec core blocks physical document logical output convert startup)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
rank[korvi]=${rank[platform]}
rank[tesmo]=${rank[platform]}

folders=()
for f in "${order[@]}"; do [ -d "$f" ] && folders+=("$f"); done

# Folds "." and ".." out of a path from the source root into $resolved; fails when the path climbs
# out of the root. No subshell: it runs for every include of the tree.
resolve() {
    local IFS=/ part
    local -a parts kept=()
    read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
        '' | .) ;;
        ..)
            [ "${#kept[@]}" -gt 0 ] || return 1
            unset 'kept[-1]'
            ;;
        *) kept+=("$part") ;;
        esac
    done
    resolved="${kept[*]}"
}

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]*/[^">]*)[">]'
bad=0
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ $pattern ]] || continue
    quote=${BASH_REMATCH[1]}
    path=${BASH_REMATCH[2]}
    folder=${file%%/*}
    here=${file%/*}
    case $path in
    ./* | ../*) if [ "$quote" = '"' ]; then from=$here; else from=include; fi ;;
    *) if [ "$quote" = '"' ] && [ -f "$here/$path" ]; then from=$here; else from=.; fi ;;
    esac
    if ! resolve "$from/$path"; then
        echo "$file:$line: includes \"$path\", which lies outside the source root"
        bad=1
        continue
    fi
    target=${resolved%%/*}
    # Where the include was written otherwise than it leads, the line shows it as written.
    written=
    [ "$target/" = "${path:0:${#target}+1}" ] || written=" (\"$path\")"
    if [ "$resolved" = "$target" ] || [ -z "${rank[$target]+set}" ]; then
        # <sys/...>, <gtest/...>: outside the project. A quoted one names a folder of ours, or a
        # file of the root that lies in none.
        [ "$quote" = '"' ] || continue
        [ "$resolved" = "$target" ] || target+=/
        echo "$file:$line: includes \"$target\", which is no layer of the library$written"
        bad=1
    elif [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
        echo "$file:$line: $folder includes $target/, a layer above it$written"
        bad=1
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]*/' "${folders[@]}" || true)

if [ "$bad" -ne 0 ]; then
    echo "layers: upward includes found (order, lowest first: ${order[*]})"
    exit 1
fi
echo "layers: every include goes down (order, lowest first: ${order[*]})"
