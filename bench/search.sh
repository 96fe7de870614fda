#!/usr/bin/env bash
# Writes the search page of a generated 100,000-page site and times it in
# chromium (ready time, query times).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test
. tests/lib.sh
scripts/build.sh default >/dev/null
work="${BENCH_DIR:-/tmp/quorvo-bench}"
site="$work/search-100000"
mkdir -p "$work"
[ -d "$site" ] || build/make_site "$site" --pages 100000 --size 300 --days 500 --seed 2
prog="$work/prog"
mkdir -p "$prog"
cp build/quorvo build/meta_r.txt "$prog/"
settings_file "$prog/quorvo.INI" "$site"
"$prog/quorvo" /auto 2>/dev/null
echo "search page: $(grep -ac '~' "$site/search.htm") records, $(du -h "$site/search.htm" | cut -f1)"
node bench/search_bench.mjs "$site/search.htm"
