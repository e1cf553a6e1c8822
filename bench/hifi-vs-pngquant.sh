#!/usr/bin/env bash
# The high-fidelity road against the classic road and pngquant on one PNG
# corpus, in one run: bytes, share saved, mean and worst SSIM, pooled blurred
# PSNR (../shared/measure/quality.py) and wall time, then the SSIM of the
# files with soft transparency, and the largest butteraugli distance of the
# high-fidelity road and pngquant --quality=80-95 on composites over black and
# over white (where butteraugli is installed). A file a tool leaves alone
# (refused, or the result would be larger) counts with its source bytes.
#
# usage: bench/hifi-vs-pngquant.sh [BUILD_DIR]
#   BUILD_DIR   holds bin/lumo-png-cli, and bin/lumo-hifi-bench (default: build)
#   CORPUS_DIR  an existing corpus folder; otherwise one is made with
#               ../shared/corpus/make-corpus.sh
#   SHARED_DIR  the shared folder (default: ../shared beside the repository)
# Needs pngquant and /usr/bin/python3 with python3-skimage, -scipy, -numpy, -pil;
# butteraugli and imagemagick for the butteraugli column.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/bin/lumo-png-cli
bench=$build/bin/lumo-hifi-bench
shared=${SHARED_DIR:-$root/../shared}
quality=$shared/measure/quality.py
[ -x "$cli" ] || { echo "no $cli: build lumo-png-cli first" >&2; exit 2; }
[ -f "$quality" ] || { echo "no $quality" >&2; exit 2; }
command -v pngquant >/dev/null || { echo "pngquant is not installed (apt-get install pngquant)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

corpus=${CORPUS_DIR:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    sh "$shared/corpus/make-corpus.sh" "$corpus" >/dev/null
fi

now() { date +%s.%N; }

# Every source file without a result in a folder is kept as it is.
keep_sources() {
    local name
    for f in "$corpus"/*.png; do
        name=$(basename "$f")
        [ -f "$1/$name" ] || cp "$f" "$1/$name"
    done
}

# lumo-png-cli with the given switches into a flat run folder; the results end up in $work/NAME.
run_cli() {
    local name=$1; shift
    mkdir -p "$work/$name.dest" "$work/$name"
    local start end
    start=$(now)
    if ! HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
        "$cli" --defaults "$@" --flat --dest "$work/$name.dest" -q "$corpus" 2>"$work/$name.err"; then
        echo "$name: lumo-png-cli failed: $(head -c 300 "$work/$name.err")" >&2
        return 1
    fi
    end=$(now)
    find "$work/$name.dest" -type f -name '*.png' -exec cp {} "$work/$name/" \;
    keep_sources "$work/$name"
    echo "$start $end" >"$work/$name.time"
}

# pngquant on its own copies, one file after another as a batch would.
run_pngquant() {
    local name=$1; shift
    mkdir -p "$work/$name"
    cp "$corpus"/*.png "$work/$name/"
    local start end
    start=$(now)
    for f in "$work/$name"/*.png; do
        pngquant "$@" --force --ext .png -- "$f" 2>/dev/null || true
    done
    end=$(now)
    echo "$start $end" >"$work/$name.time"
}

rows=()
if run_cli hifi --high-fidelity; then rows+=("hifi|lumo-png-cli --high-fidelity"); fi
# The time target is for one job: one file at a time, as pngquant runs.
if run_cli hifi1 --high-fidelity --jobs 1; then rows+=("hifi1|lumo-png-cli --high-fidelity --jobs 1"); fi
if run_cli classic; then rows+=("classic|lumo-png-cli (classic)"); fi
run_pngquant pq256 256
rows+=("pq256|pngquant 256")
run_pngquant pq8095 --quality=80-95 --skip-if-larger
rows+=("pq8095|pngquant --quality=80-95")
if [ -x "$bench" ]; then
    start=$(now)
    "$bench" "$corpus" "$work/engine" >"$work/engine.log"
    end=$(now)
    echo "$start $end" >"$work/engine.time"
    rows+=("engine|lumo-hifi-bench (engine only)")
fi

for row in "${rows[@]}"; do
    name=${row%%|*}
    /usr/bin/python3 "$quality" "$corpus" "$work/$name" --quiet --json "$work/$name.json" >/dev/null || true
done

# Largest butteraugli distance per file over the composites on black and on
# white, as quality.py composites: "FILE DISTANCE" lines in $work/NAME.butteraugli.
butteraugli_of() {
    local name=$1 f base worst d
    : >"$work/$name.butteraugli"
    for f in "$corpus"/*.png; do
        base=$(basename "$f")
        worst=0
        # Opaque on both sides: both composites are the same picture.
        local backgrounds="black white"
        if [ "$(convert "$f" "$work/$name/$base" -format '%[opaque]' info: 2>/dev/null | tr 'A-Z' 'a-z')" = truetrue ]; then
            backgrounds=black
        fi
        for bg in $backgrounds; do
            # +repage: a source's virtual canvas (vpAg, oFFs) would set the composite's size.
            convert "$f" +repage -background "$bg" -flatten -depth 8 "PNG24:$work/ba-src.png"
            convert "$work/$name/$base" +repage -background "$bg" -flatten -depth 8 "PNG24:$work/ba-out.png"
            if ! d=$(butteraugli "$work/ba-src.png" "$work/ba-out.png" 2>/dev/null | tail -1) || [ -z "$d" ]; then
                worst=failed
                break
            fi
            worst=$(/usr/bin/python3 -c 'import sys; print(max(float(sys.argv[1]), float(sys.argv[2])))' "$worst" "$d")
        done
        echo "$base $worst" >>"$work/$name.butteraugli"
    done
}
if command -v butteraugli >/dev/null && command -v convert >/dev/null; then
    for name in hifi1 pq8095; do
        [ -d "$work/$name" ] && butteraugli_of "$name"
    done
fi

/usr/bin/python3 - "$work" "${rows[@]}" <<'PY'
import json, os, sys
work, rows = sys.argv[1], [r.split("|", 1) for r in sys.argv[2:]]
soft = ["glow.png", "swirlaxy.png", "logo+emerald.png"] + ["earth%d.png" % i for i in range(5)]
data = {}
for name, label in rows:
    with open(os.path.join(work, name + ".json")) as f:
        data[name] = json.load(f)
    start, end = open(os.path.join(work, name + ".time")).read().split()
    data[name]["wall"] = float(end) - float(start)
s0 = data[rows[0][0]]["summary"]
print("corpus: %d files, %.2f megapixels, %d bytes" % (s0["files"], s0["megapixels"], s0["total_in"]))
print("%-44s %11s %8s %9s %9s %-18s %11s %8s" % (
    "road", "bytes out", "reduced", "mean SSIM", "worst", "(file)", "blur PSNR", "wall s"))
for name, label in rows:
    s = data[name]["summary"]
    print("%-44s %11d %7.1f%% %9.4f %9.4f %-18s %8.2f dB %8.2f" % (
        label, s["total_out"], s["reduced_pct"], s["mean_ssim"], s["min_ssim"], s["min_ssim_file"][:18],
        s["pooled_bpsnr"], data[name]["wall"]))
print()
print("SSIM of the files with soft transparency")
print("%-18s" % "file" + "".join("%12s" % name for name, _ in rows))
for f in soft:
    cells = []
    for name, _ in rows:
        hit = [r for r in data[name]["files"] if r["file"] == f and "ssim" in r]
        cells.append("%12.4f" % hit[0]["ssim"] if hit else "%12s" % "-")
    print("%-18s" % f + "".join(cells))
def butteraugli(name):
    path = os.path.join(work, name + ".butteraugli")
    if not os.path.exists(path):
        return None
    pairs = [line.split() for line in open(path) if line.strip()]
    failed = [p[0] for p in pairs if p[1] == "failed"]
    if failed:
        print("butteraugli could not compare (left out of the maximum): %s" % " ".join(failed))
    pairs = [p for p in pairs if p[1] != "failed"]
    return max(pairs, key=lambda p: float(p[1])) if pairs else None
scores = {name: butteraugli(name) for name, _ in rows}
if any(scores.values()):
    print()
    print("butteraugli maximum over the files (worse of black and white composites)")
    for name, label in rows:
        if scores[name]:
            print("%-44s %8.3f  %s" % (label, float(scores[name][1]), scores[name][0]))
if "pq8095" in data:
    ref = data["pq8095"]["summary"]
    for name, label in rows:
        if name in ("pq8095", "pq256", "classic"):
            continue
        s = data[name]["summary"]
        print()
        print("%s against pngquant --quality=80-95:" % label)
        print("  bytes %.3f x (target <= 0.75)" % (s["total_out"] / ref["total_out"]))
        print("  mean SSIM %+.4f, worst SSIM %+.4f, blurred PSNR %+.2f dB (targets >= 0)" % (
            s["mean_ssim"] - ref["mean_ssim"], s["min_ssim"] - ref["min_ssim"], s["pooled_bpsnr"] - ref["pooled_bpsnr"]))
        ratio = data[name]["wall"] / data["pq8095"]["wall"]
        if name == "hifi1":
            print("  wall time %.2f x (target <= 1.0: %s)" % (ratio, "met" if ratio <= 1.0 else "MISSED"))
        else:
            print("  wall time %.2f x" % ratio)
PY
