#!/usr/bin/env bash
# Installs the dependencies, builds lumo PNG and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${LUMO_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j2
