#!/usr/bin/env bash
# Times the counting walk and a filtered walk on generated sites of 10,000 and
# 200,000 pages (seeded, so every run walks the same trees).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test
scripts/build.sh default >/dev/null
work="${BENCH_DIR:-/tmp/quorvo-bench}"
mkdir -p "$work"
for pages in 10000 200000; do
  site="$work/walk-$pages"
  [ -d "$site" ] || build/make_site "$site" --pages "$pages" --size 2000 --seed 1
  echo "== $pages pages"
  build/walk_bench "$site" 5
done
