#!/usr/bin/env bash
# How well the fidelity measure ranks the classic road's results on a corpus
# against ../shared/measure/quality.py, and what it costs.
#
# Converts the corpus with lumo-png-cli --defaults (classic road), leaves out
# the files kept as byte copies of their source, and prints each file's
# fidelity next to its SSIM and blurred PSNR, then the Spearman rank
# correlation of fidelity with the mean of each file's rank by SSIM and by
# blurred PSNR, and the time the measure takes over every converted file as a
# share of the batch's CPU time.
#
# usage: bench/fidelity-agreement.sh [BUILD_DIR]
#   BUILD_DIR   holds bin/lumo-png-cli and bin/lumo-fidelity-bench (default: build)
#   CORPUS_DIR  an existing corpus folder; otherwise one is made with
#               ../shared/corpus/make-corpus.sh
#   SHARED_DIR  the shared folder (default: ../shared beside the repository)
# Needs /usr/bin/time and /usr/bin/python3 with python3-skimage, -scipy, -numpy, -pil.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/bin/lumo-png-cli
bench=$build/bin/lumo-fidelity-bench
for tool in "$cli" "$bench"; do
    [ -x "$tool" ] || { echo "no $tool: build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (apt-get install time)" >&2; exit 2; }
shared=${SHARED_DIR:-$root/../shared}
quality=$shared/measure/quality.py

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

corpus=${CORPUS_DIR:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    sh "$shared/corpus/make-corpus.sh" "$corpus" >/dev/null
fi

mkdir -p "$work/out" "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config /usr/bin/time -f '%e %U %S' -o "$work/batch.time" \
    "$cli" --defaults --flat --dest "$work/out" -q "$corpus"
results=$(find "$work/out" -mindepth 1 -maxdepth 1 -type d | head -n 1)

# The files the classic road really changed.
mkdir -p "$work/changed/source" "$work/changed/result"
for source in "$corpus"/*.png; do
    name=$(basename "$source")
    [ -f "$results/$name" ] || continue
    cmp -s "$source" "$results/$name" && continue
    ln -s "$source" "$work/changed/source/$name"
    ln -s "$results/$name" "$work/changed/result/$name"
done

/usr/bin/python3 "$quality" "$work/changed/source" "$work/changed/result" --json "$work/quality.json" --quiet >/dev/null
"$bench" "$work/changed/source" "$work/changed/result" >"$work/changed.scores"
# Timed over every file the batch measures, byte copies included.
"$bench" "$corpus" "$results" >"$work/all.scores"

/usr/bin/python3 - "$work/quality.json" "$work/changed.scores" "$work/all.scores" "$work/batch.time" <<'PYEOF'
import json, sys
from scipy.stats import rankdata, spearmanr

quality = {r["file"]: r for r in json.load(open(sys.argv[1]))["files"] if "ssim" in r}
def scores(path):
    rows, total = {}, None
    for line in open(path):
        name, *rest = line.split()
        if name == "total-seconds":
            total = float(rest[0])
        else:
            rows[name] = (float(rest[0]), float(rest[1]))
    return rows, total
changed, _ = scores(sys.argv[2])
everything, measure_seconds = scores(sys.argv[3])
wall, user, system = (float(v) for v in open(sys.argv[4]).read().split())

names = sorted(n for n in changed if n in quality)
ssim = [quality[n]["ssim"] for n in names]
bpsnr = [quality[n]["bpsnr"] if quality[n]["bpsnr"] is not None else 1e9 for n in names]
fidelity = [changed[n][0] for n in names]
both = (rankdata(ssim) + rankdata(bpsnr)) / 2

print("%-36s %8s %8s %9s" % ("file", "SSIM", "bPSNR", "fidelity"))
for n, s, b, f in sorted(zip(names, ssim, bpsnr, fidelity), key=lambda r: r[3]):
    print("%-36s %8.4f %8.2f %9.2f" % (n, s, b, f))
print()
print("files compared: %d (byte copies of their source left out)" % len(names))
print("Spearman(fidelity, mean rank by SSIM and blurred PSNR): %.4f" % spearmanr(fidelity, both)[0])
print("Spearman(fidelity, SSIM) %.4f, (fidelity, blurred PSNR) %.4f" % (
    spearmanr(fidelity, ssim)[0], spearmanr(fidelity, bpsnr)[0]))
batch_cpu = user + system
print("classic batch: %.2f s wall, %.2f s CPU; measure over all %d files: %.3f s CPU = %.1f %% of the batch's CPU time"
      % (wall, batch_cpu, len(everything), measure_seconds, 100 * measure_seconds / batch_cpu))
PYEOF
