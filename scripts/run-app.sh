#!/usr/bin/env bash
# Installs the dependencies, builds lumo PNG and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${LUMO_BUILD_DIR:-$root/build}/bin/lumo-png"
