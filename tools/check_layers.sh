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
# Usage: tools/check_layers.sh [source root]. Prints every include that goes upwards, or into a
# folder that is no layer, and exits 1 when there is one.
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

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([A-Za-z0-9_]+)/'
bad=0
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ $pattern ]] || continue
    quote=${BASH_REMATCH[1]}
    target=${BASH_REMATCH[2]}
    folder=${file%%/*}
    if [ -z "${rank[$target]+set}" ]; then
        # <sys/...>, <gtest/...>: outside the project. A quoted one names a folder of ours.
        [ "$quote" = '"' ] || continue
        echo "$file:$line: includes \"$target/\", which is no layer of the library"
        bad=1
    elif [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
        echo "$file:$line: $folder includes $target/, a layer above it"
        bad=1
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][A-Za-z0-9_]+/' "${folders[@]}" || true)

if [ "$bad" -ne 0 ]; then
    echo "layers: upward includes found (order, lowest first: ${order[*]})"
    exit 1
fi
echo "layers: every include goes down (order, lowest first: ${order[*]})"
