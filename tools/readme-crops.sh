#!/usr/bin/env bash
# readme-crops.sh [BUILD_DIR]
# Makes the README's before/after crops in docs/crops/: each picture shows
# source | classic | high fidelity at 100 %, laid over a checkerboard so that
# soft alpha shows. The corpus comes from CORPUS_DIR, else it is made with
# ../shared/corpus/make-corpus.sh into a temporary folder.
# Needs /usr/bin/python3 with PIL.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$repo/$build ;; esac
cli=$build/bin/lumo-png-cli
[ -x "$cli" ] || { echo "no lumo-png-cli in $build/bin" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

corpus=${CORPUS_DIR:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    sh "$repo/../shared/corpus/make-corpus.sh" "$corpus"
fi

# name and the left/top corner of its 240 x 240 crop, where the roads differ
crops=(
    "glow 280 280"                       # the centre of the soft glow
    "swirlaxy 60 20"                     # the halo along the outer arc
    "plymouth_background_waves 0 0"      # the dark gradient of the sky
)

mkdir -p "$work/src" "$work/out"
for c in "${crops[@]}"; do
    read -r name _ <<<"$c"
    cp -- "$corpus/$name.png" "$work/src/"
done

"$cli" --defaults --flat --quiet --dest "$work/out" --run-name classic -- "$work/src"
"$cli" --defaults --flat --quiet --high-fidelity --dest "$work/out" --run-name hifi -- "$work/src"

mkdir -p "$repo/docs/crops"
for c in "${crops[@]}"; do
    read -r name x y <<<"$c"
    /usr/bin/python3 - "$x" "$y" "$repo/docs/crops/$name.png" \
        "$work/src/$name.png" "$work/out/classic/$name.png" "$work/out/hifi/$name.png" <<'PY'
import sys
from PIL import Image, ImageDraw

SIZE, GAP, CELL = 240, 8, 12
x, y, target, paths = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]

def checkerboard():
    board = Image.new("RGBA", (SIZE, SIZE), (153, 153, 153, 255))
    draw = ImageDraw.Draw(board)
    for row in range(0, SIZE, CELL):
        for col in range(0, SIZE, CELL):
            if (row // CELL + col // CELL) % 2:
                draw.rectangle([col, row, col + CELL - 1, row + CELL - 1], fill=(102, 102, 102, 255))
    return board

sheet = Image.new("RGB", (3 * SIZE + 2 * GAP, SIZE), (255, 255, 255))
for i, path in enumerate(paths):
    tile = checkerboard()
    tile.alpha_composite(Image.open(path).convert("RGBA").crop((x, y, x + SIZE, y + SIZE)))
    sheet.paste(tile.convert("RGB"), (i * (SIZE + GAP), 0))
sheet.save(target, optimize=True)
PY
    echo "docs/crops/$name.png"
done
