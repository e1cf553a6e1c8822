#!/usr/bin/env bash
# Whole batches, lumo-png-cli (default settings: 256 colours, dithering)
# against pngquant 256, in one run:
#   1. the shared corpus: default --jobs against pngquant run once per file,
#      and against --jobs 1; peak memory of both job counts;
#   2. a tree of about 9,000 small icons (gnome-icon-theme, tango-icon-theme)
#      against pngquant over the same files in batches of 500 per process;
#   3. planning 10,000 files given one by one (shard 0 of 10,000, so that
#      the search and the planning of every name are all that is timed).
# Prints wall time, megapixels per second, peak memory, bytes, and the ratios
# with their targets.
#
# usage: bench/cli-vs-pngquant.sh [BUILD_DIR]
#   BUILD_DIR   holds bin/lumo-png-cli (default: build)
#   CORPUS_DIR  an existing corpus folder; otherwise one is made with
#               $SHARED_DIR/corpus/make-corpus.sh (needs apt-get download)
#   SHARED_DIR  the shared folder (default: ../shared beside the repository)
#   ICONS_DIR   an existing icon tree; otherwise made with apt-get download
# Needs pngquant, /usr/bin/time, python3, dpkg-deb and apt-get.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/bin/lumo-png-cli
[ -x "$cli" ] || { echo "no $cli: build lumo-png-cli first" >&2; exit 2; }
command -v pngquant >/dev/null || { echo "pngquant is not installed (apt-get install pngquant)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The stored settings never count: a private home for every run.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config

corpus=${CORPUS_DIR:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    sh "${SHARED_DIR:-$root/../shared}/corpus/make-corpus.sh" "$corpus" >/dev/null
fi

bytes_of() {  # total size of the PNG files below a folder
    find "$1" -type f -iname '*.png' -printf '%s\n' | awk '{s += $1} END {print s + 0}'
}

megapixels() {  # from the IHDR chunk of every PNG file below a folder
    python3 - "$1" <<'EOF'
import os, struct, sys
total = 0
for folder, _, names in os.walk(sys.argv[1]):
    for name in names:
        if name.lower().endswith(".png"):
            with open(os.path.join(folder, name), "rb") as f:
                header = f.read(24)
            if header[12:16] == b"IHDR":
                width, height = struct.unpack(">II", header[16:24])
                total += width * height
print("%.3f" % (total / 1e6))
EOF
}

seconds_of() {  # wall time of a /usr/bin/time -v log
    sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$1" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }'
}

rss_of() {  # peak memory in MiB of a /usr/bin/time -v log
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$1" | awk '{printf "%.1f", $1 / 1024}'
}

header() {
    printf "%-26s %9s %9s %10s %12s %12s %8s\n" run "wall s" "MP/s" "peak MiB" "bytes before" "bytes after" reduced
}

line() {  # label, time log, megapixels, bytes before, bytes after
    awk -v l="$1" -v s="$(seconds_of "$2")" -v rss="$(rss_of "$2")" -v mp="$3" -v b="$4" -v a="$5" 'BEGIN {
        printf "%-26s %9.2f %9.2f %10.1f %12d %12d %7.1f%%\n", l, s, mp / s, rss, b, a, 100 - 100 * a / b }'
}

ratio() {  # label, time log of ours, time log of theirs, target
    awk -v l="$1" -v a="$(seconds_of "$2")" -v b="$(seconds_of "$3")" -v t="$4" 'BEGIN {
        r = a / b; printf "%-44s %6.3f x  (target <= %s: %s)\n", l, r, t, r <= t ? "met" : "MISSED" }'
}

lumo() {  # time log, then lumo-png-cli's arguments
    local log=$1
    shift
    /usr/bin/time -v -o "$log" "$cli" --defaults -q "$@" || echo "lumo-png-cli exited with $?" >&2
}

# The machine's speed drifts: each figure of ours, and pngquant's on the
# corpus, is the run of median wall time out of RUNS (default 3). Every run writes its own run folder under
# the destination; the bytes are counted in the first one.
runs=${RUNS:-3}
median_log() {  # copies, of LOG.1 ... LOG.RUNS, the run of median wall time to LOG
    local i
    for i in $(seq "$runs"); do
        echo "$(seconds_of "$1.$i") $1.$i"
    done | sort -n | awk -v m=$(((runs + 1) / 2)) 'NR == m { print $2 }' | xargs -I{} cp {} "$1"
}
lumo_median() {  # time log, destination, then lumo-png-cli's arguments
    local log=$1 dest=$2
    shift 2
    local i
    for i in $(seq "$runs"); do
        lumo "$log.$i" --run-name "run$i" --dest "$dest" "$@"
    done
    median_log "$log"
}

# 1. The corpus -----------------------------------------------------------
mkdir -p "$work/in" "$work/out-jobs" "$work/out-1" "$work/pq"
cp "$corpus"/*.png "$work/in/"
cp "$corpus"/*.png "$work/pq/"
mp=$(megapixels "$corpus")
before=$(bytes_of "$corpus")
files=$(find "$corpus" -maxdepth 1 -iname '*.png' | wc -l)

lumo_median "$work/jobs.time" "$work/out-jobs" "$work/in"
lumo_median "$work/one.time" "$work/out-1" --jobs 1 "$work/in"
# pngquant in place on fresh copies, one process per file; a file it
# refuses stays as it was. Its median run, as for ours.
for i in $(seq "$runs"); do
    cp "$corpus"/*.png "$work/pq/"
    /usr/bin/time -v -o "$work/pq.time.$i" bash -c '
        for f in "$@"; do pngquant 256 --force --ext .png -- "$f" 2>/dev/null || true; done' _ "$work"/pq/*.png
done
median_log "$work/pq.time"

echo "corpus: $files files, $mp megapixels, $before bytes, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
header
line "lumo-png-cli (default jobs)" "$work/jobs.time" "$mp" "$before" "$(bytes_of "$work/out-jobs/run1")"
line "lumo-png-cli --jobs 1" "$work/one.time" "$mp" "$before" "$(bytes_of "$work/out-1/run1")"
line "pngquant 256, per file" "$work/pq.time" "$mp" "$before" "$(bytes_of "$work/pq")"
ratio "default jobs / pngquant per file" "$work/jobs.time" "$work/pq.time" 0.22
ratio "default jobs / --jobs 1" "$work/jobs.time" "$work/one.time" 0.55
awk -v a="$(rss_of "$work/jobs.time")" -v b="$(rss_of "$work/one.time")" 'BEGIN {
    printf "%-44s %6.2f x  (%s MiB against %s MiB)\n", "peak memory, default jobs / --jobs 1", a / b, a, b }'
echo

# 2. The icon tree ---------------------------------------------------------
icons=${ICONS_DIR:-}
if [ -z "$icons" ]; then
    mkdir -p "$work/debs" "$work/unpacked"
    (cd "$work/debs" && apt-get download -q gnome-icon-theme tango-icon-theme >/dev/null 2>&1) \
        || { echo "apt-get download gnome-icon-theme tango-icon-theme failed" >&2; exit 2; }
    for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$work/unpacked"; done
    # Links that lead nowhere inside the packages are dropped; the others
    # become real files, as a user's copy of the themes would be.
    find "$work/unpacked" -xtype l -delete
    icons=$work/icons
    cp -rL "$work/unpacked/usr/share/icons" "$icons"
    rm -rf "$work/unpacked"
fi
mkdir -p "$work/icons-out"
cp -r "$icons" "$work/icons-pq"
imp=$(megapixels "$icons")
ibefore=$(bytes_of "$icons")
ifiles=$(find "$icons" -type f -iname '*.png' | wc -l)

lumo_median "$work/icons.time" "$work/icons-out" "$icons"
/usr/bin/time -v -o "$work/icons-pq.time" bash -c '
    find "$1" -type f -name "*.png" -print0 | xargs -0 -n 500 pngquant --force --ext .q.png 256 2>/dev/null || true' _ \
    "$work/icons-pq"
find "$work/icons-pq" -type f -name '*.png' ! -name '*.q.png' -delete

echo "icons: $ifiles files, $imp megapixels, $ibefore bytes"
header
line "lumo-png-cli (default jobs)" "$work/icons.time" "$imp" "$ibefore" "$(bytes_of "$work/icons-out/run1")"
line "pngquant 256, 500 per run" "$work/icons-pq.time" "$imp" "$ibefore" "$(bytes_of "$work/icons-pq")"
ratio "default jobs / pngquant 500 per run" "$work/icons.time" "$work/icons-pq.time" 0.15
echo

# 3. Planning ----------------------------------------------------------------
# 10,000 files given one by one, the case where the folder rule used to cost
# one lookup per given item per file.
python3 - "$work/plan" <<'EOF'
import os, sys, zlib, struct
folder = sys.argv[1]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(b"\x00\x10\x20\x30")) + chunk(b"IEND", b""))
for d in range(100):
    os.makedirs(os.path.join(folder, "d%02d" % d))
    for f in range(100):
        with open(os.path.join(folder, "d%02d" % d, "d%02d-f%03d.png" % (d, f)), "wb") as out:
            out.write(png)
EOF
mkdir -p "$work/plan-out"
find "$work/plan" -type f -name '*.png' -print0 | sort -z >"$work/plan.list"
lumo "$work/plan.time" --shard 0/10000 --dest "$work/plan-out" --files-from "$work/plan.list" -0
awk -v s="$(seconds_of "$work/plan.time")" 'BEGIN {
    printf "%-44s %6.2f s  (target < 1 s: %s)\n", "planning 10,000 given files (search included)", s,
           s < 1 ? "met" : "MISSED" }'
