#!/usr/bin/env bash
# The search in the pages' text (TEXTE=1), measured:
#  - real sites: the corpus (CORPUS, default ../shared/corpus, extracted into
#    BENCH_DIR), its pages re-dated over the last 1,500 days (seeded), each
#    site of the queries written with TEXTE=1; the visitor queries typed into
#    the search page in chromium from the disk and from a local server
#    (python3 -m http.server): the intended page first / in the first ten;
#  - sizes and times: the index's bytes and files, the run's time and peak
#    memory with and without TEXTE, on the corpus site autoitfr and on a
#    generated site of PAGES pages (default 100000).
# The corpus stays outside the project: nothing of it is copied here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test time >/dev/null
. tests/lib.sh
scripts/build.sh default >/dev/null
work="${BENCH_DIR:-/tmp/quorvo-text-bench}"
corpus="${CORPUS:-$(cd .. && pwd)/shared/corpus}"
pages="${PAGES:-100000}"
mkdir -p "$work"
prog="$work/prog"
mkdir -p "$prog"
cp build/quorvo build/meta_r.txt "$prog/"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(free -g | awk '/Mem:/ {print $2}') GB"

# A run of the program on `site` (TEXTE when $2 is 1): "seconds peak_MB".
run() {
  local site="$1" texte="$2"
  settings_file "$prog/quorvo.INI" "$site"
  [ "$texte" = 1 ] && printf 'TEXTE=1\r\n' >> "$prog/quorvo.INI"
  /usr/bin/time -f '%e %M' -o "$work/time" "$prog/quorvo" --no-cache /auto 2>/dev/null || true
  awk '{printf "%s s, %d MB", $1, $2 / 1024}' "$work/time"
}
sizes() {
  local folder="$1/search-texte"
  local files bytes
  files=$(find "$folder" -type f | wc -l)
  bytes=$(find "$folder" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  echo "index: $files files, $((bytes / 1024)) KB ($bytes bytes in its files; du -sb: $(du -sb "$folder" | cut -f1))"
}

sites="$work/sites"
if [ ! -d "$sites" ]; then
  mkdir -p "$sites"
  tar -xJf "$corpus/sites.tar.xz" -C "$sites"
  # Seeded ages over 1,500 days, as real sites have.
  python3 - "$sites" <<'PY'
import os, random, sys, time
random.seed(7)
now = time.time()
for root, dirs, files in os.walk(sys.argv[1]):
    for f in sorted(files):
        t = now - random.random() * 1500 * 86400
        os.utime(os.path.join(root, f), (t, t))
PY
fi
for site in $(python3 -c "import json,sys; print(' '.join(sorted({q['site'] for q in json.load(open(sys.argv[1]))})))" "$corpus/queries-A.json"); do
  without=$(run "$sites/$site" 0)
  with=$(run "$sites/$site" 1)
  echo "$site: without TEXTE $without; with $with; $(sizes "$sites/$site")"
done

node bench/text_bench.mjs "$corpus/queries-A.json" "$sites" file
port=$((20000 + RANDOM % 20000))
(cd "$sites" && exec python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server=$!
trap 'kill $server' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done
node bench/text_bench.mjs "$corpus/queries-A.json" "$sites" "http://127.0.0.1:$port"

generated="$work/site-$pages"
[ -d "$generated" ] || build/make_site "$generated" --pages "$pages" --size 6000 --days 900 --seed 3
without=$(run "$generated" 0)
with=$(run "$generated" 1)
echo "generated $pages pages: without TEXTE $without; with $with; $(sizes "$generated")"
