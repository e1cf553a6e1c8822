#!/usr/bin/env bash
# The PNG encoder against Qt's writer on the same indexed images: every file
# of a corpus reduced by the classic road, then written by Qt's writer (as the
# batch does) and by PngEncoder. Prints per file the bytes of both and of
# `optipng -o2` run on Qt's file, checks that ours is never larger than Qt's,
# and prints the totals.
#
# usage: bench/encoder-vs-qt.sh [BUILD_DIR]
#   BUILD_DIR   holds bin/lumo-encoder-bench (default: build)
#   CORPUS_DIR  an existing corpus folder; otherwise one is made with
#               ../shared/corpus/make-corpus.sh
#   SHARED_DIR  the shared folder (default: ../shared beside the repository)
# Needs optipng (apt-get install optipng) and python3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bench=$build/bin/lumo-encoder-bench
[ -x "$bench" ] || { echo "no $bench: build it first" >&2; exit 2; }
command -v optipng >/dev/null || { echo "optipng is not installed (apt-get install optipng)" >&2; exit 2; }
shared=${SHARED_DIR:-$root/../shared}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

corpus=${CORPUS_DIR:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    sh "$shared/corpus/make-corpus.sh" "$corpus" >/dev/null
fi

mkdir -p "$work/qt"
status=0
"$bench" "$corpus" "$work/qt" >"$work/bench.txt" 2>/dev/null || status=$?

start=$(date +%s.%N)
for file in "$work"/qt/*.png; do
    optipng -quiet -o2 -- "$file"
done
end=$(date +%s.%N)

python3 - "$work/bench.txt" "$work/qt" "$start" "$end" <<'PYEOF'
import os, sys
bench, qt_dir, start, end = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
rows, tail, seconds = [], [], None
for line in open(bench):
    parts = line.split()
    if parts[0] == "total":
        seconds = (float(parts[4]), float(parts[5]))
    elif parts[0].endswith(".png"):
        rows.append(parts)
    elif parts[0] != "file":
        tail.append(line.rstrip())
print("%-36s %10s %10s %10s %8s %8s" % ("file", "qt", "ours", "optipng", "ours/qt", "ours s"))
total = [0, 0, 0]
for name, qt, ours, _, _, file_seconds, verify in rows:
    opt = os.path.getsize(os.path.join(qt_dir, name))
    total = [total[0] + int(qt), total[1] + int(ours), total[2] + opt]
    print("%-36s %10s %10s %10d %8.3f %8s %s" % (name, qt, ours, opt, int(ours) / int(qt), file_seconds,
                                                  "" if verify == "ok" else verify))
print("%-36s %10d %10d %10d %8.3f" % ("total", total[0], total[1], total[2], total[1] / total[0]))
print("ours against optipng -o2 on Qt's output: %.3f" % (total[1] / total[2]))
if seconds:
    print("encoding CPU time: Qt's writer %.2f s, ours %.2f s; optipng -o2 %.1f s wall" % (seconds[0], seconds[1], end - start))
for line in tail:
    print(line)
PYEOF
exit $status
