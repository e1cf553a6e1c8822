#!/usr/bin/env bash
# Runs a lumo-png-cli over the hostile set, every case with a time limit,
# and prints per case and in total: inputs changed, files lost, hangs and
# silent skips (inputs neither in the report nor on an error line).
# Usage: tests/hostile/run-hostile.sh LUMO_PNG_CLI SET_DIR [OUT_DIR]
# SET_DIR is made by make-hostile-set.sh. Cases that need root (a small
# tmpfs in a private mount namespace, dropping to nobody) are skipped with a
# message otherwise.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:?Usage: run-hostile.sh LUMO_PNG_CLI SET_DIR [OUT_DIR]}")
set_dir=$(realpath "${2:?Usage: run-hostile.sh LUMO_PNG_CLI SET_DIR [OUT_DIR]}")
out=${3:-$set_dir/runs}
in=$set_dir/inputs
limit=${LUMO_HOSTILE_TIMEOUT:-120}
count=(/usr/bin/python3 "$here/count-hostile.py")

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
chmod 755 "$out"
"${count[@]}" checksums "$in" "$out/before.json"

drop=()
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    drop=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# case_dir NAME INPUT...: a folder with a private home and destination.
case_dir() {
    local dir=$out/$1
    shift
    mkdir -p "$dir/home" "$dir/dest"
    printf '%s\n' "$@" >"$dir/inputs"
    echo "$dir"
}

# run DIR [WRAPPER...] -- CLI ARGUMENTS...
run() {
    local dir=$1
    shift
    local wrapper=()
    while [ "$1" != "--" ]; do wrapper+=("$1"); shift; done
    shift
    env HOME="$dir/home" QT_QPA_PLATFORM=offscreen timeout -k 10 "$limit" "${wrapper[@]}" "$cli" "$@" \
        >"$dir/stdout" 2>"$dir/stderr"
    echo $? >"$dir/status"
}

std=(--defaults --json)

# 1. Two batches in the same second with the same 20 names, one destination.
a=$(case_dir same-a "$in/same-a")
b=$(case_dir same-b "$in/same-b")
mkdir -p "$out/same-dest"
echo "$out/same-dest" >"$a/shared-dest"
echo "$out/same-dest" >"$b/shared-dest"
run "$a" -- "${std[@]}" --flat --dest "$out/same-dest" "$in/same-a" &
run "$b" -- "${std[@]}" --flat --dest "$out/same-dest" "$in/same-b" &
wait

# 2. A full destination: a 2 MB tmpfs, mounted in a private namespace.
d=$(case_dir fulldisk "$in/fulldisk")
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    run "$d" unshare -m /bin/bash -c \
        'mount -t tmpfs -o size=2m tmpfs "$1" || exit 99; dest=$1; shift; "$@"; s=$?; find "$dest" -type f >"$dest.present"; exit $s' \
        hostile "$d/dest" -- "${std[@]}" --dest "$d/dest" "$in/fulldisk"
    [ -f "$d/dest.present" ] && mv "$d/dest.present" "$d/present"
else
    echo "skipped: needs root and unshare -m" >"$d/skipped"
fi

# 3. A link named x.png to a FIFO, in a folder and named directly.
d=$(case_dir fifo "$in/fifo")
run "$d" -- "${std[@]}" --dest "$d/dest" "$in/fifo"
d=$(case_dir fifo-direct "$in/fifo/x.png" "$in/fifo/good.png")
run "$d" -- "${std[@]}" --dest "$d/dest" "$in/fifo/x.png" "$in/fifo/good.png"

# 4. zeros.bin -> /dev/zero copied along; a file size limit keeps the disk.
d=$(case_dir zeros "$in/zeros")
touch "$d/copy-other"
run "$d" /bin/bash -c 'ulimit -f 65536; exec "$@"' hostile -- "${std[@]}" --copy-other --dest "$d/dest" "$in/zeros"

# 5. An unreadable folder and 6. an unreadable side file, as nobody.
for name in unreadable copyerr; do
    d=$(case_dir "$name" "$in/$name")
    if [ ${#drop[@]} -gt 0 ] || [ "$(id -u)" -ne 0 ]; then
        [ "$name" = copyerr ] && touch "$d/copy-other"
        chown -R nobody:nogroup "$d" 2>/dev/null
        extra=()
        [ "$name" = copyerr ] && extra=(--copy-other)
        run "$d" "${drop[@]}" -- "${std[@]}" "${extra[@]}" --dest "$d/dest" "$in/$name"
    else
        echo "skipped: root cannot drop to nobody here" >"$d/skipped"
    fi
done

# 7. A path longer than the system allows.
d=$(case_dir toolong "$in/toolong")
run "$d" -- "${std[@]}" --dest "$d/dest" "$in/toolong"

# 8. A 30000 x 30000 bomb under a 4 GiB address-space limit, a file after it.
d=$(case_dir bomb "$in/bomb")
run "$d" /bin/bash -c 'ulimit -v 4194304; exec "$@"' hostile -- "${std[@]}" --dest "$d/dest" "$in/bomb"

# 8b. The bomb inside an ICO named .png whose directory says 16 x 16: never
# decoded (only PNG is, by its own signature), with a cap of 1 megapixel.
d=$(case_dir icobomb "$in/icobomb")
run "$d" /bin/bash -c 'ulimit -v 4194304; exec "$@"' hostile -- "${std[@]}" --max-megapixels 1 --dest "$d/dest" \
    "$in/icobomb"

# 9. An animated PNG, 10. colour-tagged sources, 11. names with control characters.
for name in animated colour names; do
    d=$(case_dir "$name" "$in/$name")
    run "$d" -- "${std[@]}" --dest "$d/dest" "$in/$name"
done

# 12. The destination inside the dropped folder, twice.
for n in 1 2; do
    d=$(case_dir "destinside-$n" "$in/destinside")
    echo "$in/destinside" >"$d/shared-dest"
    run "$d" -- "${std[@]}" --dest "$in/destinside" "$in/destinside"
    sleep 1
done

# 13. SIGTERM two seconds into a batch.
d=$(case_dir sigterm "$in/sigterm")
touch "$d/interrupted"
run "$d" /bin/bash -c '"$@" & p=$!; sleep 2; kill -TERM $p; wait $p' hostile -- "${std[@]}" --dest "$d/dest" "$in/sigterm"

"${count[@]}" checksums "$in" "$out/after.json"
"${count[@]}" count "$out"
