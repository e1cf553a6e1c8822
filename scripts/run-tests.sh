#!/usr/bin/env bash
# Installs the dependencies, builds lumo PNG and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${LUMO_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j2
# Tests skip themselves, with the reason, where the machine lacks what they
# need (a mount namespace, a way to drop root, a display, a bus); ctest's
# summary shows a skipped test function as passed, so they are named here.
awk '/^[0-9]+\/[0-9]+ Test: /{name = $3} /^SKIP/{sub(/^SKIP *: */, ""); print "skipped in " name ": " $0}' \
    Testing/Temporary/LastTest.log
# A minute of fuzzing when clang is there; it skips itself with a message
# when clang or its build is not available, and fails only on a finding.
"$root/fuzz/run-fuzz.sh" 60 "${LUMO_CORPUS:-}"
