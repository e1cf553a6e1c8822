#!/usr/bin/env bash
# Runs a lumo-png-cli over the hostile set, every case with a time limit,
# and prints per case and in total: inputs changed, files lost, hangs,
# silent skips (inputs neither in the report nor on an error line), wrong
# results (what a case's expect file asks of its exit status and report, a
# report that does not match what was written, a kept copy that is not the
# source that was measured, a file outside its place, a planted link
# followed, a full or read-only destination not said so) and privilege kept
# (set-user-ID, set-group-ID or sticky bits, more rights than the source, or
# an owner the source did not have).
# Usage: tests/hostile/run-hostile.sh LUMO_PNG_CLI SET_DIR [OUT_DIR]
# SET_DIR is made by make-hostile-set.sh. Cases that need a capability of
# the machine (a small tmpfs in a private mount namespace, dropping from
# root to nobody) try it first and are skipped with the reason without it.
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

# 2. A full destination: a 2 MB tmpfs, mounted in a private namespace. The
# same namespace and mount are tried on an empty folder first: where they
# fail (a chroot, a container, a normal user) the case is skipped with the
# reason, and a mount that fails later leaves no "mounted" mark, so neither
# reads as the command line's result.
d=$(case_dir fulldisk "$in/fulldisk")
mkdir -p "$d/probe"
if why=$(unshare -m /bin/bash -c 'mount -t tmpfs -o size=2m tmpfs "$1"' hostile "$d/probe" 2>&1); then
    run "$d" unshare -m /bin/bash -c \
        'mount -t tmpfs -o size=2m tmpfs "$1" || exit; touch "$1.mounted"; dest=$1; shift; "$@"; s=$?; find "$dest" -type f >"$dest.present"; exit $s' \
        hostile "$d/dest" -- "${std[@]}" --dest "$d/dest" "$in/fulldisk"
    [ -f "$d/dest.present" ] && mv "$d/dest.present" "$d/present"
    [ -f "$d/dest.mounted" ] || echo "skipped: the tmpfs was not mounted: $(tr '\n' ' ' <"$d/stderr")" >"$d/skipped"
else
    echo "skipped: no private mount namespace with a small tmpfs here: ${why//$'\n'/ }" >"$d/skipped"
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

# The namespace and mount that cases 18 and 19 need, tried once.
mkdir -p "$out/tmpfs-probe"
no_tmpfs=$(unshare -m /bin/bash -c 'mount -t tmpfs -o size=2m tmpfs "$1"' hostile "$out/tmpfs-probe" 2>&1) && no_tmpfs=""
no_tmpfs=${no_tmpfs//$'\n'/ }

# 14. Set-user-ID, set-group-ID and private sources of nobody, copied along and kept.
d=$(case_dir setuid "$in/setuid")
touch "$d/copy-other" "$d/privilege"
run "$d" -- "${std[@]}" --copy-other --dest "$d/dest" "$in/setuid"

# 15. A link planted at the run folder's name: --run-name, and the date names of the next seconds.
victim=$set_dir/special/victim
for name in runlink-name runlink-date; do
    d=$(case_dir "$name" "$in/runlink")
    echo "$victim" >"$d/victim"
    if [ "$name" = runlink-name ]; then
        ln -s "$victim" "$d/dest/planted"
        run "$d" -- "${std[@]}" --run-name planted --dest "$d/dest" "$in/runlink"
    else
        for s in 0 1 2 3 4 5; do ln -s "$victim" "$d/dest/$(date -d "+$s seconds" +%Y-%m-%d_%H-%M-%S)"; done
        run "$d" -- "${std[@]}" --dest "$d/dest" "$in/runlink"
    fi
done

# 16. A large source truncated while it is converted; its source is kept (--min-saving 99).
d=$(case_dir changing "$out/changing/src")
mkdir -p "$d/src"
cp "$set_dir/special/changing/big.png" "$d/src/big.png"
sha256sum "$d/src/big.png" | cut -d' ' -f1 >"$d/expected-kept"
run "$d" /bin/bash -c 'f=$1; shift; "$@" & p=$!; sleep 1.5; truncate -s 1000 "$f"; wait $p' hostile "$d/src/big.png" \
    -- "${std[@]}" --jobs 1 --min-saving 99 --dest "$d/dest" "$d/src"

# 17. Dropped folders whose names are prefixes of each other: prefix/ab and prefix/a.
d=$(case_dir prefix "$in/prefix/ab" "$in/prefix/a")
touch "$d/structure"
run "$d" -- "${std[@]}" --dest "$d/dest" "$in/prefix/ab" "$in/prefix/a"

# 18. Out of inodes: seen by the space check (flat), only when a file is made
# (the structure's folders take the last inodes), and waiting until the
# volume gets more of them.
for name in inodes-flat inodes-made inodes-wait; do
    d=$(case_dir "$name" "$in/inodes")
    if [ -n "$no_tmpfs" ]; then
        echo "skipped: no private mount namespace with a small tmpfs here: $no_tmpfs" >"$d/skipped"
        continue
    fi
    case $name in
    inodes-flat) inodes=6 extra=(--flat) ;;
    inodes-made) inodes=5 extra=(--structure) ;;
    inodes-wait) inodes=5 extra=(--structure --wait-for-space) ;;
    esac
    if [ "$name" = inodes-wait ]; then echo 8 >"$d/expect-converted"; else touch "$d/expect-full"; fi
    run "$d" unshare -m /bin/bash -c '
        dest=$1 inodes=$2 err=$3; shift 3
        mount -t tmpfs -o size=20m,nr_inodes=$inodes tmpfs "$dest" || exit 99
        "$@" & p=$!
        while ! grep -q "^Waiting for free space" "$err" 2>/dev/null && kill -0 $p 2>/dev/null; do sleep 0.2; done
        mount -o remount,nr_inodes=1000 "$dest"
        wait $p; s=$?; find "$dest" -type f >"$dest.present"; exit $s' \
        hostile "$d/dest" "$inodes" "$d/stderr" -- "${std[@]}" "${extra[@]}" --dest "$d/dest" "$in/inodes"
    [ -f "$d/dest.present" ] && mv "$d/dest.present" "$d/present"
done

# 19. A read-only destination, and a read-only run folder shared by --run-name.
for name in readonly readonly-run; do
    d=$(case_dir "$name" "$in/readonly")
    if [ -n "$no_tmpfs" ]; then
        echo "skipped: no private mount namespace with a small tmpfs here: $no_tmpfs" >"$d/skipped"
        continue
    fi
    echo "Read-only file system" >"$d/expect-error"
    if [ "$name" = readonly ]; then
        run "$d" unshare -m /bin/bash -c 'mount -t tmpfs -o ro tmpfs "$1" || exit 99; shift; "$@"' \
            hostile "$d/dest" -- "${std[@]}" --dest "$d/dest" "$in/readonly"
    else
        mkdir -p "$d/dest/run"
        run "$d" unshare -m /bin/bash -c 'mount -t tmpfs -o ro tmpfs "$1/run" || exit 99; shift; "$@"' \
            hostile "$d/dest" -- "${std[@]}" --run-name run --dest "$d/dest" "$in/readonly"
    fi
done

# 20. Run folders named by --run-name inside the source: a second run leaves the first out.
for n in 1 2; do
    d=$(case_dir "namedinside-$n" "$in/namedinside")
    echo "$in/namedinside" >"$d/shared-dest"
    [ "$n" = 2 ] && echo "$in/namedinside/named-1" >"$d/earlier-runs"
    run "$d" -- "${std[@]}" --run-name "named-$n" --dest "$in/namedinside" "$in/namedinside"
done

# 21.-27. Paths and standard streams.
source "$here/cases-paths-and-streams.sh"

"${count[@]}" checksums "$in" "$out/after.json"
"${count[@]}" count "$out"
