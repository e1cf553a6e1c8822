#!/usr/bin/env bash
# The lossless road against lossless peers, on the shared corpus and on a
# second real set (the PNG icons of Debian's adwaita-icon-theme over 2 KB):
# bytes, wall and CPU time of one job at effort 2 and 3 (one job: the road's
# trials use every core for the one file), optipng -o2 and
# zopflipng -m run once per file, oxipng level 2 (bytes only: the npm package
# @jsquash/oxipng, WebAssembly in node); every lossless result checked pixel
# for pixel against its source with PIL. A file a tool does not make smaller
# counts with its source bytes, as a batch keeps it.
# Then, on the corpus: the classic road's bytes with this build's writer
# against BEFORE_CLI (an older lumo-png-cli, pixels compared too), and the
# curve of --high-fidelity --kept lossless over --min-fidelity 70, 80, 90, 95
# against pngquant --quality=90-100 (pooled blurred PSNR and mean SSIM from
# ../shared/measure/quality.py).
#
# usage: bench/lossless-vs-peers.sh [BUILD_DIR]
#   CORPUS_DIR   an existing corpus folder; otherwise one is made with
#                ../shared/corpus/make-corpus.sh
#   ICONS_DIR    the second set's source (default /usr/share/icons/Adwaita)
#   OXIPNG_DIR   the installed @jsquash/oxipng package folder (skipped when unset)
#   BEFORE_CLI   an older lumo-png-cli for the classic road's bytes (skipped when unset)
#   SHARED_DIR   the shared folder (default: ../shared beside the repository)
#   ROUNDS       paired runs of effort 2 and optipng, one after the other
#                (default 3); time ratios are medians of the per-round ratios
#   ROUNDS3      the same for effort 3 and zopflipng (default 1: zopflipng -m
#                alone takes about ten CPU minutes on the corpus)
#   EFFORTS      the efforts measured (default "2 3")
#   SETS         the sets measured (default "corpus icons"; empty for only the
#                classic row and the curve, so that parts can run side by side)
#   CURVE        0 leaves out the --kept lossless curve (default 1)
# Needs optipng, zopflipng (package zopfli), pngquant, node for oxipng, and
# /usr/bin/python3 with python3-pil, -numpy, -scipy, -skimage.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/bin/lumo-png-cli
shared=${SHARED_DIR:-$root/../shared}
quality=$shared/measure/quality.py
[ -x "$cli" ] || { echo "no $cli: build lumo-png-cli first" >&2; exit 2; }
for tool in optipng zopflipng pngquant; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Stopped by a signal: leave at once (EXIT still cleans up).
trap 'exit 130' INT TERM
now() { date +%s.%N; }
# cpu_seconds: user and system CPU seconds of every child this shell has
# waited for ("times" must run in this shell: a subshell would not see them).
cpu_seconds=0
child_cpu() {
    times >"$work/times"
    cpu_seconds=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } print t }' "$work/times")
}

corpus=${CORPUS_DIR:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    sh "$shared/corpus/make-corpus.sh" "$corpus" >/dev/null
fi
icons=$work/icons
mkdir -p "$icons"
# Flat names from the paths, so that every icon of every size is one file.
if [[ " ${SETS-corpus icons} " == *" icons "* ]]; then
    find "${ICONS_DIR:-/usr/share/icons/Adwaita}" -name '*.png' -size +2k -print0 | sort -z |
        while IFS= read -r -d '' f; do
            rel=${f#"${ICONS_DIR:-/usr/share/icons/Adwaita}"/}
            cp "$f" "$icons/${rel//\//_}"
        done
fi

# Every source of $1 without a file of that name in $2 is copied there.
keep_sources() {
    for f in "$1"/*.png; do
        [ -f "$2/$(basename "$f")" ] || cp "$f" "$2/"
    done
}

# lumo-png-cli over set $1 into $work/$2 with the given switches, timed.
run_cli() {
    local set=$1 name=$2; shift 2
    # Each round starts empty: left-over results would be skipped or renamed.
    rm -rf "$work/$name.dest" "$work/$name"
    mkdir -p "$work/$name.dest" "$work/$name"
    local start end cpu
    child_cpu
    cpu=$cpu_seconds
    start=$(now)
    HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
        "$cli" --defaults --jobs 1 --flat "$@" --dest "$work/$name.dest" --json "$set" >"$work/$name.report" \
        2>"$work/$name.err" || true
    end=$(now)
    child_cpu
    cpu=$(awk -v a="$cpu_seconds" -v b="$cpu" 'BEGIN { print a - b }')
    find "$work/$name.dest" -type f -name '*.png' -exec cp {} "$work/$name/" \;
    keep_sources "$set" "$work/$name"
    echo "$start $end $cpu" >>"$work/$name.time"
}

# A peer per file, timed over the whole set: $3... is the command, IN and OUT appended.
run_peer() {
    local set=$1 name=$2; shift 2
    rm -rf "$work/$name"
    mkdir -p "$work/$name"
    local start end cpu
    child_cpu
    cpu=$cpu_seconds
    start=$(now)
    for f in "$set"/*.png; do
        "$@" "$f" "$work/$name/$(basename "$f")" >/dev/null 2>&1 || true
    done
    end=$(now)
    child_cpu
    cpu=$(awk -v a="$cpu_seconds" -v b="$cpu" 'BEGIN { print a - b }')
    keep_sources "$set" "$work/$name"
    echo "$start $end $cpu" >>"$work/$name.time"
}
optipng_o2() { optipng -o2 -quiet -out "$2" "$1"; }
zopflipng_m() { zopflipng -m -y "$1" "$2"; }

for set in ${SETS-corpus icons}; do
    dir=$corpus
    [ "$set" = icons ] && dir=$icons
    # Ours and the peer in turn, so that a change of the machine's load hits both.
    for effort in ${EFFORTS:-2 3}; do
        if [ "$effort" = 2 ]; then rounds=${ROUNDS:-3} peer=optipng; else rounds=${ROUNDS3:-1} peer=zopflipng; fi
        for _ in $(seq "$rounds"); do
            run_cli "$dir" "$set.e$effort" --lossless --effort "$effort"
            if [ "$peer" = optipng ]; then run_peer "$dir" "$set.optipng" optipng_o2; fi
            if [ "$peer" = zopflipng ]; then run_peer "$dir" "$set.zopflipng" zopflipng_m; fi
        done
    done
    if [ -n "${OXIPNG_DIR:-}" ]; then
        mkdir -p "$work/$set.oxipng"
        node "$root/bench/oxipng-bytes.mjs" "$OXIPNG_DIR" 2 "$dir" "$work/$set.oxipng"
        keep_sources "$dir" "$work/$set.oxipng"
    fi
done

if [ -n "${BEFORE_CLI:-}" ]; then
    run_cli "$corpus" classic.after --classic
    cli=$BEFORE_CLI run_cli "$corpus" classic.before --classic
fi
# The --kept lossless curve and pngquant's point, measured on the corpus.
kept_curve() {
    for floor in 70 80 90 95; do
        run_cli "$corpus" "curve$floor" --high-fidelity --kept lossless --min-fidelity "$floor"
    done
    mkdir -p "$work/pq"
    for f in "$corpus"/*.png; do
        pngquant --quality=90-100 --skip-if-larger --force --output "$work/pq/$(basename "$f")" -- "$f" 2>/dev/null || true
    done
    keep_sources "$corpus" "$work/pq"
    for name in curve70 curve80 curve90 curve95 pq; do
        /usr/bin/python3 "$quality" "$corpus" "$work/$name" --quiet --json "$work/$name.quality" >/dev/null || true
    done
}
[ "${CURVE:-1}" = 0 ] || kept_curve

/usr/bin/python3 - "$work" "$corpus" "$icons" "${OXIPNG_DIR:+oxipng}" "${BEFORE_CLI:+before}" <<'PY'
import json, os, sys
from PIL import Image
work, corpus, icons, oxipng, before = sys.argv[1:6]

def size(folder, name, source):
    path = os.path.join(folder, name)
    return min(os.path.getsize(path), os.path.getsize(source)) if os.path.exists(path) else os.path.getsize(source)

def total(set_dir, folder):
    return sum(size(folder, n, os.path.join(set_dir, n)) for n in os.listdir(set_dir) if n.endswith(".png"))

def runs(name):
    lines = open(os.path.join(work, name + ".time")).read().split("\n")
    return [[float(v) for v in l.split()] for l in lines if l.strip()]

def walls(name):
    return [r[1] - r[0] for r in runs(name)]

# User and system CPU seconds of each run.
def cpus(name):
    return [r[2] for r in runs(name)]

def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2

def wall(name):
    return median(walls(name))

def paired(ours, peer, measure=walls):
    return median([a / b for a, b in zip(measure(ours), measure(peer))])

def done(name):
    return os.path.exists(os.path.join(work, name + ".time")) or os.path.isdir(os.path.join(work, name))

def pixels(path):
    image = Image.open(path)
    image.load()
    # 16-bit samples are compared as PIL gives them (I;16 for gray, RGBA otherwise).
    if image.mode in ("I;16", "I;16B", "I"):
        return image.mode, list(image.getdata())
    return "RGBA", list(image.convert("RGBA").getdata())

def mismatches(set_dir, folder):
    bad = []
    for n in sorted(os.listdir(set_dir)):
        if n.endswith(".png"):
            a, b = pixels(os.path.join(set_dir, n)), pixels(os.path.join(folder, n))
            if a[1] != b[1]:
                bad.append(n)
    return bad

for label, set_dir in (("corpus", corpus), ("icons", icons)):
    files = [n for n in os.listdir(set_dir) if n.endswith(".png")]
    before_bytes = sum(os.path.getsize(os.path.join(set_dir, n)) for n in files)
    rows = [("effort 2 (one job)", label + ".e2", True), ("effort 3 (one job)", label + ".e3", True),
            ("optipng -o2", label + ".optipng", True), ("zopflipng -m", label + ".zopflipng", True)]
    if oxipng:
        rows.append(("oxipng level 2 (bytes only)", label + ".oxipng", False))
    rows = [r for r in rows if done(r[1])]
    if not rows:
        continue
    print("%s: %d files, %d bytes" % (label, len(files), before_bytes))
    sizes = {}
    for title, name, timed in rows:
        sizes[name] = total(set_dir, os.path.join(work, name))
        print("  %-30s %11d bytes %6.2f%% %s" % (title, sizes[name], 100.0 * sizes[name] / before_bytes,
                                                 "%8.2f s wall %8.2f s CPU" % (wall(name), median(cpus(name)))
                                                 if timed else ""))
    if label + ".e2" in sizes:
        e2 = sizes[label + ".e2"]
        if oxipng:
            print("  effort 2 bytes / oxipng 2: %.4f (target <= 1)" % (e2 / sizes[label + ".oxipng"]))
        print("  effort 2 time / optipng -o2: wall %.3f (target <= 0.5), CPU %.3f; medians of %d paired runs"
              % (paired(label + ".e2", label + ".optipng"), paired(label + ".e2", label + ".optipng", cpus),
                 len(walls(label + ".e2"))))
    if label + ".e3" in sizes:
        e3 = sizes[label + ".e3"]
        print("  effort 3 bytes / zopflipng -m: %.4f (target <= 0.99)" % (e3 / sizes[label + ".zopflipng"]))
        print("  effort 3 time / zopflipng -m: wall %.3f (target <= 0.5), CPU %.3f; medians of %d paired runs"
              % (paired(label + ".e3", label + ".zopflipng"), paired(label + ".e3", label + ".zopflipng", cpus),
                 len(walls(label + ".e3"))))
    for name in (label + ".e2", label + ".e3"):
        if name not in sizes:
            continue
        bad = mismatches(set_dir, os.path.join(work, name))
        print("  %s: pixels identical on %d of %d files%s" % (name, len(files) - len(bad), len(files),
                                                              (" (differ: %s)" % ", ".join(bad[:5])) if bad else ""))
    print()

if before:
    reports = [json.load(open(os.path.join(work, "classic.%s.report" % w))) for w in ("before", "after")]
    by_source = [dict((f["source"], f) for f in r["files"]) for r in reports]
    converted = [s for s in by_source[0] if by_source[0][s]["kept"] == "result" and by_source[1][s]["kept"] == "result"]
    b = sum(by_source[0][s]["bytesAfter"] for s in converted)
    a = sum(by_source[1][s]["bytesAfter"] for s in converted)
    same = sum(pixels(by_source[0][s]["written"])[1] == pixels(by_source[1][s]["written"])[1] for s in converted)
    print("classic road, %d files converted by both: %d -> %d bytes, %.4f (target <= 0.90); pixels identical on %d"
          % (len(converted), b, a, a / b, same))
    print("classic road, whole run (kept sources included): %d -> %d bytes"
          % (reports[0]["totals"]["bytesAfter"], reports[1]["totals"]["bytesAfter"]))
    print()

if not os.path.exists(os.path.join(work, "pq.quality")):
    sys.exit(0)
print("--high-fidelity --kept lossless against pngquant --quality=90-100 (source kept where it refuses):")
ref = json.load(open(os.path.join(work, "pq.quality")))["summary"]
print("  %-22s %11s %10s %12s" % ("", "bytes", "mean SSIM", "blur PSNR"))
print("  %-22s %11d %10.4f %9.2f dB" % ("pngquant 90-100", ref["total_out"], ref["mean_ssim"], ref["pooled_bpsnr"]))
for floor in (70, 80, 90, 95):
    s = json.load(open(os.path.join(work, "curve%d.quality" % floor)))["summary"]
    met = s["pooled_bpsnr"] >= ref["pooled_bpsnr"] and s["mean_ssim"] >= ref["mean_ssim"] and \
        s["total_out"] <= 0.90 * ref["total_out"]
    print("  %-22s %11d %10.4f %9.2f dB  bytes %.3f x%s" % ("--min-fidelity %d" % floor, s["total_out"], s["mean_ssim"],
          s["pooled_bpsnr"], s["total_out"] / ref["total_out"], "  (target met)" if met else ""))
PY
