#!/usr/bin/env bash
# Checks the two Debian packages made by `cpack -G DEB` with lintian (where it
# is installed), installs them on a clean Debian 12 root and runs them there:
# lumo-png-cli --version, a one-file batch and both manual pages.
# usage (as root): scripts/check-packages.sh DEB_FOLDER [MIRROR]
# Needs debootstrap and the Debian mirror (default http://deb.debian.org/debian).
set -euo pipefail
debs=$(cd "${1:?usage: check-packages.sh DEB_FOLDER [MIRROR]}" && pwd)
mirror=${2:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "check-packages.sh: run as root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "check-packages.sh: debootstrap is not installed" >&2; exit 2; }
window=$(ls "$debs"/lumo-png_*.deb)
cli=$(ls "$debs"/lumo-png-cli_*.deb)

if command -v lintian >/dev/null; then
    echo "== lintian"
    lintian --info "$cli" "$window"
fi

root=$(mktemp -d /tmp/lumo-debian12-XXXXXX)
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== debootstrap bookworm from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/debs"
cp "$window" "$cli" "$root/debs/"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== apt-get install ./$(basename "$cli") ./$(basename "$window")"
in_root apt-get update
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "./debs/$(basename "$cli")" "./debs/$(basename "$window")"

echo "== lumo-png-cli --version"
in_root lumo-png-cli --version

echo "== a one-file batch"
in_root mkdir -p /root/in /root/out
# A 64 x 64 RGB gradient written without any image tool of the root.
python3 - "$root/root/in/gradient.png" <<'PY'
import struct, sys, zlib
w = h = 64
rows = b"".join(b"\0" + b"".join(bytes((x * 4, y * 4, (x + y) * 2)) for x in range(w)) for y in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
PY
in_root lumo-png-cli --dest /root/out /root/in
echo "== written"
(cd "$root/root/out" && find . -type f -exec ls -l {} +)
[ -n "$(find "$root/root/out" -name '*.png')" ] || { echo "check-packages.sh: the batch wrote no PNG" >&2; exit 1; }

echo "== window package contents in place"
for f in /usr/bin/lumo-png /usr/share/applications/com.tarvell.LumoPng.desktop \
         /usr/share/metainfo/com.tarvell.LumoPng.metainfo.xml \
         /usr/share/kio/servicemenus/com.tarvell.LumoPng.compress.desktop \
         /usr/share/icons/hicolor/512x512/apps/lumo-png.png; do
    [ -e "$root$f" ] || { echo "check-packages.sh: $f missing" >&2; exit 1; }
    echo "ok $f"
done
in_root env QT_QPA_PLATFORM=offscreen ldd /usr/libexec/lumo-png/lumo-png | grep "not found" && exit 1

echo "== man lumo-png-cli"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends man-db
in_root env MANWIDTH=80 man lumo-png-cli | head -40
in_root env MANWIDTH=80 man lumo-png | grep -q -- "--version" \
    || { echo "check-packages.sh: the window's manual page is missing its options" >&2; exit 1; }
echo "PASS"
