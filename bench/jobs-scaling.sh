#!/usr/bin/env bash
# Two jobs against one job: whole batches of lumo-png-cli --defaults over a
# folder of large pictures and over the shared corpus. Each round runs
# --jobs 1 and --jobs 2 back to back (the order alternating from round to
# round), so that a drift of the machine's speed falls on both; printed are
# the median wall time and CPU utilisation of each, the median of the
# per-round ratios two/one against the target, and whether the results of
# every run are byte-identical to the first --jobs 1 run.
#
# usage: bench/jobs-scaling.sh [BUILD_DIR] [LARGE_DIR]
#   BUILD_DIR   holds bin/lumo-png-cli (default: build)
#   LARGE_DIR   a folder of large pictures (default: /tmp/wallpapers)
#   CORPUS_DIR  an existing corpus folder; otherwise one is made with
#               $SHARED_DIR/corpus/make-corpus.sh
#   SHARED_DIR  the shared folder (default: ../shared beside the repository)
#   RUNS        rounds per folder (default 5)
# Needs /usr/bin/time and md5sum. Exit status 1 when outputs differ.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
large=${2:-/tmp/wallpapers}
cli=$build/bin/lumo-png-cli
runs=${RUNS:-5}
target=0.55
[ -x "$cli" ] || { echo "no $cli: build lumo-png-cli first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (apt-get install time)" >&2; exit 2; }
[ -d "$large" ] || { echo "no folder of large pictures: $large" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The stored settings never count: a private home for every run.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config

corpus=${CORPUS_DIR:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    sh "${SHARED_DIR:-$root/../shared}/corpus/make-corpus.sh" "$corpus" >/dev/null
fi

run() {  # jobs, input folder, output folder, time file
    /usr/bin/time -f '%e %U %S' -o "$4" "$cli" --defaults -q --jobs "$1" --run-name run --dest "$3" "$2" \
        || echo "lumo-png-cli exited with $?" >&2
}

sums() {  # a folder's files with their digests, by path below it
    (cd "$1" && find . -type f ! -name .lumo-png-run -print0 | sort -z | xargs -0 md5sum)
}

median() {  # of the numbers on standard input
    sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

differing=0
measure() {  # label, input folder
    local label=$1 input=$2 i order jobs
    local table=$work/$label.rounds
    : >"$table"
    for i in $(seq "$runs"); do
        order="1 2"
        [ $((i % 2)) -eq 0 ] && order="2 1"
        for jobs in $order; do
            rm -rf "$work/out"
            mkdir "$work/out"
            run "$jobs" "$input" "$work/out" "$work/time"
            sums "$work/out" >"$work/sums.$jobs.$i"
            echo "$i $jobs $(cat "$work/time")" >>"$table"
        done
    done
    local reference=$work/sums.1.1 same=yes f
    for f in "$work"/sums.*; do
        cmp -s "$reference" "$f" || same=no
    done
    [ "$same" = yes ] || differing=1
    local files
    files=$(wc -l <"$reference")
    for jobs in 1 2; do
        awk -v j="$jobs" '$2 == j { print $3 }' "$table" | median >"$work/wall.$jobs"
        awk -v j="$jobs" '$2 == j { print 100 * ($4 + $5) / $3 }' "$table" | median >"$work/cpu.$jobs"
    done
    local ratio
    ratio=$(awk '{ w[$1, $2] = $3 } END { for (k in w) { split(k, p, SUBSEP); if (p[2] == 1) print w[p[1], 2] / w[k] } }' \
        "$table" | median)
    printf "%-10s %5d %9.2f %7.0f%% %9.2f %7.0f%% %8.3f x  %-6s %s  %s\n" "$label" "$files" \
        "$(cat "$work/wall.1")" "$(cat "$work/cpu.1")" "$(cat "$work/wall.2")" "$(cat "$work/cpu.2")" "$ratio" \
        "$(awk -v r="$ratio" -v t="$target" 'BEGIN { print r <= t ? "met" : "MISSED" }')" "$same" \
        "$(md5sum <"$reference" | cut -c1-12)"
}

echo "lumo-png-cli --defaults, $runs rounds of --jobs 1 and --jobs 2 per folder; medians; target two/one <= $target"
printf "%-10s %5s %9s %8s %9s %8s %10s  %-6s %s  %s\n" folder files "1 job s" CPU "2 jobs s" CPU "two/one" target \
    identical "outputs digest"
measure large "$large"
measure corpus "$corpus"
exit "$differing"
