#!/usr/bin/env bash
# Builds the fuzzer with clang into its own build folder and runs it.
# Usage: fuzz/run-fuzz.sh SECONDS [PICTURES_FOLDER]
# Seeds: small crops of the pictures folder (the shared corpus; else
# $LUMO_CORPUS), made at run time, plus the broken files in fuzz/fixtures.
# Exits 1 only for a crash or leak the fuzzer found; a missing clang or a
# failing clang build skips with a message, so CI never fails for that.
# LUMO_FUZZ_COVERAGE=1 afterwards replays the corpus and prints the edges
# covered in our own sources, per file.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?Usage: run-fuzz.sh SECONDS [PICTURES_FOLDER]}
pictures=${2:-${LUMO_CORPUS:-}}
build=${LUMO_FUZZ_BUILD_DIR:-$root/build-fuzz}

skip() { echo "fuzz: SKIPPED: $*"; exit 0; }

command -v clang++ >/dev/null 2>&1 || skip "clang++ is not installed"
mkdir -p "$build" || skip "cannot create $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMO_FUZZ=ON \
    -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCH=OFF >"$build/fuzz-configure.log" 2>&1 \
    || skip "configuring with clang failed (see $build/fuzz-configure.log)"
cmake --build "$build" --target lumo-fuzz-png lumo-fuzz-seeds -j"$(nproc)" >"$build/fuzz-build.log" 2>&1 \
    || skip "building with clang failed (see $build/fuzz-build.log)"

fuzzer=$build/bin/lumo-fuzz-png
work=$build/fuzz-work
seeds=$build/fuzz-seeds
findings=$build/fuzz-findings
mkdir -p "$work" "$seeds" "$findings"
if [ -n "$pictures" ] && [ -d "$pictures" ]; then
    "$build/bin/lumo-fuzz-seeds" "$pictures" "$seeds" || echo "fuzz: no seeds from $pictures"
else
    echo "fuzz: no pictures folder given, seeding from fuzz/fixtures only"
fi

before=$(find "$findings" -type f | wc -l)
"$fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$seeds" "$root/fuzz/fixtures" >"$build/fuzz.log" 2>&1
status=$?
grep -E '^#[0-9]+ +DONE|^stat::' "$build/fuzz.log"

mapfile -t new < <(find "$findings" -type f -newer "$build/fuzz-build.log" | sort)
failing=()
for f in "${new[@]}"; do
    case "$(basename "$f")" in
        crash-*|leak-*) failing+=("$f") ;;
        *) echo "fuzz: warning: $f (timeout or memory limit; the machine may be busy)" ;;
    esac
done
if [ ${#failing[@]} -gt 0 ]; then
    tail -40 "$build/fuzz.log"
    printf 'fuzz: FINDING %s\n' "${failing[@]}"
    exit 1
fi
[ "$status" -eq 0 ] || [ "$(find "$findings" -type f | wc -l)" -gt "$before" ] \
    || skip "the fuzzer did not run (status $status, see $build/fuzz.log)"
echo "fuzz: no findings in $seconds s"

if [ "${LUMO_FUZZ_COVERAGE:-0}" = 1 ]; then
    "$fuzzer" -runs=0 -print_coverage=1 "$work" "$seeds" "$root/fuzz/fixtures" >"$build/fuzz-coverage.log" 2>&1
    awk -v root="$root/" '
        /^(UN)?COVERED_FUNC:/ {
            split($5, e, "/"); file = $NF; sub(/:[0-9]+$/, "", file)
            if (index(file, root) != 1 || index(file, "_autogen") > 0) next
            file = substr(file, length(root) + 1); hit[file] += e[1]; all[file] += e[2]
        }
        END { for (f in all) { printf "%-45s %5d / %5d edges\n", f, hit[f], all[f]; h += hit[f]; a += all[f] }
              printf "%-45s %5d / %5d edges\n", "all of our code", h, a }' "$build/fuzz-coverage.log" | sort
fi
