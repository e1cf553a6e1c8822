#!/usr/bin/env bash
# Side by side over one PNG corpus: lumo-png-cli with the default settings
# (256 colours, dithering) and pngquant with 256 colours. Prints for both the
# wall time, megapixels per second, peak memory and the bytes before and after.
#
# usage: bench/cli-vs-pngquant.sh [BUILD_DIR]
#   BUILD_DIR   holds bin/lumo-png-cli (default: build)
#   CORPUS_DIR  an existing corpus folder; otherwise one is made with
#               ../shared/corpus/make-corpus.sh (needs apt-get download)
# Needs pngquant, /usr/bin/time and python3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/bin/lumo-png-cli
[ -x "$cli" ] || { echo "no $cli: build lumo-png-cli first" >&2; exit 2; }
command -v pngquant >/dev/null || { echo "pngquant is not installed (apt-get install pngquant)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

corpus=${CORPUS_DIR:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    sh "$root/../shared/corpus/make-corpus.sh" "$corpus" >/dev/null
fi

# Both tools get the same files; neither may touch the corpus itself.
mkdir -p "$work/lumo-in" "$work/lumo-out" "$work/pngquant"
cp "$corpus"/*.png "$work/lumo-in/"
cp "$corpus"/*.png "$work/pngquant/"

bytes_of() {  # total size of the PNG files below a folder
    find "$1" -type f -iname '*.png' -printf '%s\n' | awk '{s += $1} END {print s + 0}'
}

megapixels() {  # from the IHDR chunk of every PNG file in a folder
    python3 - "$1" <<'EOF'
import os, struct, sys
total = 0
for name in os.listdir(sys.argv[1]):
    if name.lower().endswith(".png"):
        with open(os.path.join(sys.argv[1], name), "rb") as f:
            header = f.read(24)
        width, height = struct.unpack(">II", header[16:24])
        total += width * height
print("%.3f" % (total / 1e6))
EOF
}

measure() {  # label, log file; prints one result line
    local label=$1 log=$2 after=$3
    local wall rss seconds
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
    seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<<"$wall")
    awk -v l="$label" -v s="$seconds" -v mp="$mp" -v rss="$rss" -v b="$before" -v a="$after" 'BEGIN {
        printf "%-14s %9.2f %9.2f %10.1f %12d %12d %7.1f%%\n", l, s, mp / s, rss / 1024, b, a, 100 - 100 * a / b }'
}

mp=$(megapixels "$corpus")
before=$(bytes_of "$corpus")
files=$(find "$corpus" -maxdepth 1 -iname '*.png' | wc -l)

# The command-line companion: stored settings ignored, a fresh run folder.
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config /usr/bin/time -v -o "$work/lumo.time" \
    "$cli" --defaults --dest "$work/lumo-out" -q "$work/lumo-in" || echo "lumo-png-cli exited with $?" >&2
lumo_after=$(bytes_of "$work/lumo-out")

# pngquant in place on its own copies; a file it refuses stays as it was.
/usr/bin/time -v -o "$work/pngquant.time" \
    pngquant 256 --force --ext .png -- "$work"/pngquant/*.png || echo "pngquant exited with $? (some files kept)" >&2
pq_after=$(bytes_of "$work/pngquant")

echo "corpus: $files files, $mp megapixels, $before bytes"
printf "%-14s %9s %9s %10s %12s %12s %8s\n" tool "wall s" "MP/s" "peak MiB" "bytes before" "bytes after" reduced
measure lumo-png-cli "$work/lumo.time" "$lumo_after"
measure "pngquant 256" "$work/pngquant.time" "$pq_after"
