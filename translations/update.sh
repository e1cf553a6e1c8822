#!/usr/bin/env bash
# Refreshes the catalogues from the sources: the libraries' texts go to
# libs_*.ts, the application's to lumo_*.ts. Translate the new entries with
# linguist (or by editing the .ts files); the build compiles them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for lang in de ru; do
    lupdate -locations none -no-obsolete libs/cpp -ts "translations/libs_$lang.ts"
    lupdate -locations none -no-obsolete app imagelist batch core cli -ts "translations/lumo_$lang.ts"
done
