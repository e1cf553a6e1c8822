#!/usr/bin/env bash
# Wall time of one batch over an icon theme written three ways: into a run
# folder, beside the sources, and over the sources (originals to the Trash),
# in pairs so that a drifting machine shows in every pair alike; then the
# undo of the replacing batch, checked byte for byte against the sources.
#   bash bench/replace-vs-run-folder.sh BUILD_DIR [ICON_FOLDER] [PAIRS]
set -euo pipefail
build=${1:?build folder}
icons=${2:-/usr/share/icons}
pairs=${3:-3}
cli=$(cd "$build" && pwd)/bin/lumo-png-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/source"
# Only the PNG files, links followed: a tree of real files as a theme ships them.
(cd "$icons" && find -L . -type f -name '*.png' -print0 | tar --null -T - -chf -) | tar -C "$work/source" -xf -
count=$(find "$work/source" -type f -name '*.png' | wc -l)
echo "icons: $count PNG files, $(du -sb "$work/source" | cut -f1) bytes"

now() { date +%s.%N; }
# Seconds of one batch over a fresh copy of the icons.
timed() {
    local mode=$1
    rm -rf "$work/tree" "$work/dest" "$work/data"
    cp -a "$work/source" "$work/tree"
    mkdir -p "$work/dest" "$work/data"
    sync
    local start end
    start=$(now)
    XDG_DATA_HOME=$work/data "$cli" --defaults --quiet --output "$mode" --dest "$work/dest" "$work/tree" >/dev/null
    end=$(now)
    echo "$end - $start" | bc
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

: > "$work/run-folder" ; : > "$work/beside" ; : > "$work/replace" ; : > "$work/ratio"
for ((i = 1; i <= pairs; i++)); do
    r=$(timed run-folder); b=$(timed beside); p=$(timed replace)
    echo "$r" >> "$work/run-folder"; echo "$b" >> "$work/beside"; echo "$p" >> "$work/replace"
    echo "scale=3; $p / $r" | bc >> "$work/ratio"
    printf 'pair %d: run-folder %.2f s, beside %.2f s, replace %.2f s\n' "$i" "$r" "$b" "$p"
done
printf 'median: run-folder %.2f s, beside %.2f s, replace %.2f s, replace / run-folder %.3f\n' \
    "$(median < "$work/run-folder")" "$(median < "$work/beside")" "$(median < "$work/replace")" \
    "$(median < "$work/ratio")"

# The last replacing batch, undone: every file its source's bytes again.
manifest=$(ls "$work/data/Tarvell/lumo PNG/replaced/"*.json)
start=$(now)
XDG_DATA_HOME=$work/data "$cli" --undo "$manifest"
end=$(now)
differing=0
while IFS= read -r -d '' file; do
    cmp -s "$work/source/$file" "$work/tree/$file" || differing=$((differing + 1))
done < <(cd "$work/source" && find . -type f -name '*.png' -print0)
printf 'undo: %.2f s, files differing from their source afterwards: %d of %d\n' "$(echo "$end - $start" | bc)" \
    "$differing" "$count"
