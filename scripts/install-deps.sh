#!/usr/bin/env bash
# Installs what building, running and testing lumo PNG needs on Debian 12.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev libqt5multimedia5-plugins
    qttools5-dev qttools5-dev-tools qttranslations5-l10n
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    fonts-dejavu-core
    xvfb xauth xdotool x11-utils imagemagick python3
    libdeflate-dev zlib1g-dev libpng-dev libzopfli-dev
    dbus desktop-file-utils appstream dpkg-dev help2man man-db
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
