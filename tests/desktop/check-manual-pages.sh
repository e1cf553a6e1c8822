#!/bin/sh
# Formats both manual pages with man -l and checks that each names its program
# and shows options of its --help. Usage: check-manual-pages.sh MAN_DIR
set -eu
dir=${1:?usage: check-manual-pages.sh MAN_DIR}
command -v man >/dev/null || { echo "man is not installed (apt-get install man-db)" >&2; exit 1; }
check() {
    page=$dir/$1.1.gz
    text=$(MANWIDTH=100 man -l "$page" 2>&1) || { echo "man -l $page failed: $text" >&2; exit 1; }
    shift
    for expected in "$@"; do
        printf '%s\n' "$text" | grep -q -- "$expected" || { echo "$page lacks \"$expected\"" >&2; exit 1; }
    done
}
check lumo-png-cli "lumo-png-cli - make PNG files smaller" "--lossless" "--if-different" "--dest"
check lumo-png "lumo-png - make PNG files smaller" "--help" "--version"
echo "both manual pages read"
