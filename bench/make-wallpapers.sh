#!/usr/bin/env bash
# Makes the benchmarks' second set of large pictures: twelve wallpapers from
# Debian's plasma-workspace-wallpapers and desktop-base, smooth gradients and
# photographs of 3840 x 2160 and 5120 x 2880 and two small boot screens,
# 48,420,371 bytes in all (bookworm's packages).
#
# usage: bench/make-wallpapers.sh DIR     (DIR is created; e.g. /tmp/wallpapers)
# Needs apt-get download (run apt-get update once first) and dpkg-deb.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dest=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

(cd "$work" && apt-get download -q plasma-workspace-wallpapers desktop-base >/dev/null 2>&1) \
    || { echo "apt-get download plasma-workspace-wallpapers desktop-base failed" >&2; exit 2; }
for deb in "$work"/*.deb; do
    dpkg-deb -x "$deb" "$work/root"
done

mkdir -p "$dest"
wallpapers=$work/root/usr/share/wallpapers
for picture in Altai/contents/images/5120x2880 Canopee/contents/images/3840x2160 \
    Cascade/contents/images/3840x2160 Cluster/contents/images/3840x2160 IceCold/contents/images/5120x2880 \
    Kay/contents/images/5120x2880 Kokkini/contents/images/3840x2160 MilkyWay/contents/images/5120x2880 \
    Opal/contents/images/3840x2160 Patak/contents/images/5120x2880; do
    cp "$wallpapers/$picture.png" "$dest/${picture%%/*}.png"
done
themes=$work/root/usr/share/plymouth/themes
cp "$themes/futureprototype/plymouth_background_future.png" "$themes/homeworld/plymouth_background_homeworld.png" "$dest/"
echo "$(ls "$dest"/*.png | wc -l) pictures in $dest"
