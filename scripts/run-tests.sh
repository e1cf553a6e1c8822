#!/usr/bin/env bash
# Installs the dependencies, builds lumo PNG and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${LUMO_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j2
# A minute of fuzzing when clang is there; it skips itself with a message
# when clang or its build is not available, and fails only on a finding.
"$root/fuzz/run-fuzz.sh" 60 "${LUMO_CORPUS:-}"
