#!/usr/bin/env bash
# Builds the hostile input set of the never-hang/never-overwrite campaign.
# Usage: tests/hostile/make-hostile-set.sh SET_DIR [CORPUS_DIR]
# CORPUS_DIR (or $LUMO_CORPUS) is the shared corpus made by
# ../shared/corpus/make-corpus.sh; it feeds the full-disk and SIGTERM cases.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
set_dir=${1:?Usage: make-hostile-set.sh SET_DIR [CORPUS_DIR]}
corpus=${2:-${LUMO_CORPUS:-}}
[ -d "$corpus" ] || { echo "make-hostile-set: no corpus folder given (argument 2 or LUMO_CORPUS)" >&2; exit 2; }

if [ -d "$set_dir" ]; then
    chmod -R u+rwx "$set_dir"
    rm -rf "$set_dir"
fi
mkdir -p "$set_dir/inputs" "$set_dir/special"
set_dir=$(cd "$set_dir" && pwd)
in=$set_dir/inputs
chmod 755 "$set_dir" "$in" "$set_dir/special"

# Pictures, broken and tagged PNG files are written by one small generator.
/usr/bin/python3 "$here/make-pictures.py" "$in" "$set_dir/special"

# Set-user-ID, set-group-ID and private sources of another user: what is
# written from them must not keep the bits nor take the batch's owner.
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$in/setuid/"*
    chmod 4755 "$in/setuid/result.png" "$in/setuid/tool.sh"
    chmod 6755 "$in/setuid/kept.png"
fi

# What a link planted at a run folder's name points at.
mkdir -p "$set_dir/special/victim"
echo "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHostileHostileHostileHostileHostileHostile owner" \
    >"$set_dir/special/victim/authorized_keys"

mkdir -p "$in/fulldisk" "$in/sigterm" "$in/sighup"
cp "$corpus"/*.png "$in/fulldisk/"
cp "$corpus"/*.png "$in/sigterm/"
cp "$corpus"/*.png "$in/sighup/"

# Names that are not UTF-8, a tree as deep as a path may be, duplicates, and
# plain batches for an unusable destination and broken standard streams.
/usr/bin/python3 "$here/make-paths-and-streams.py" "$in" "$set_dir/special"

# A link named x.png to a FIFO: opening it waits for a writer forever.
mkfifo "$set_dir/special/fifo"
ln -s "$set_dir/special/fifo" "$in/fifo/x.png"

# A side file that never ends, copied with --copy-other.
ln -s /dev/zero "$in/zeros/zeros.bin"

# A folder nobody but its owner may list, and a side file nobody may read.
chmod 000 "$in/unreadable/locked"
chmod 000 "$in/copyerr/side/secret.bin"

# Folders nested deeper than the system's longest path.
/usr/bin/python3 - "$in/toolong" <<'PY'
import os, sys
fd = os.open(sys.argv[1], os.O_RDONLY)
depth = len(sys.argv[1])
name = 'd' * 200
while depth <= 4300:
    os.mkdir(name, dir_fd=fd)
    nxt = os.open(name, os.O_RDONLY, dir_fd=fd)
    os.close(fd)
    fd = nxt
    depth += 201
src = open(os.path.join(sys.argv[1], 'good.png'), 'rb').read()
out = os.open('lost.png', os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
os.write(out, src)
os.close(out)
PY
echo "hostile set ready in $set_dir"
