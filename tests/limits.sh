#!/usr/bin/env bash
# The machine's limits are the run's, never the site's: under a low limit on
# open files, a run writes the very pages a run without a limit writes, or
# stops (exit 1, "Ressources insuffisantes") leaving the pages as they were.
# Never pages that lack titles or folders. Sites: large pages with their
# title at the end (each held open while it is read) in folders, and one
# folder of 100,000 pages.
# Usage: limits.sh QUORVO [--sanitized]
# Under the sanitizers the lowest limit is 8, not 6: their checks open files
# of their own (UBSan tells readable memory through a pipe), and fail
# without them.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
lowest=6
[ "${2:-}" = --sanitized ] && lowest=8
export TZ=UTC LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
work=$(mktemp -d /tmp/quorvo-limits-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
prog="$work/prog"
mkdir -p "$prog"
cp "$bin" "$prog/quorvo"
cp "$(dirname "$bin")/meta_r.txt" "$prog/"

# A written page less the footer's time of day, which may change between runs.
untimed() { sed 's/ &#224; [0-9]*:[0-9]* \/ / \/ /' "$1"; }

# Site one: 600 pages of 100 KB, their title after the filler, in 20
# folders, and 2,000 small pages in 20 more folders.
big="$work/big"
head -c 100000 /dev/zero | tr '\0' 'x' > "$work/filler"
for ((d = 0; d < 20; d++)); do
  mkdir -p "$big/large$d" "$big/small$d"
  for ((p = 0; p < 30; p++)); do
    { cat "$work/filler"; printf '\r\n<TITLE>Grande %d-%d</TITLE>\r\n' "$d" "$p"; } > "$big/large$d/page$p.htm"
  done
  (cd "$big/small$d" && seq 100 | sed 's/.*/<TITLE>Petite &<\/TITLE>/' | split -l 1 -a 3 --additional-suffix=.htm - p)
done
# Site two: one folder of 100,000 pages.
wide="$work/wide"
mkdir -p "$wide/pages"
(cd "$wide/pages" && seq 100000 | sed 's/.*/<TITLE>Page &<\/TITLE>/' | split -l 1 -a 5 --additional-suffix=.htm - p)

for site in "$big" "$wide"; do
  name=$(basename "$site")
  settings_file "$prog/quorvo.INI" "$site"
  # Twice: the second run counts the three pages the first one wrote.
  "$prog/quorvo" -q --no-cache /auto 2> "$work/log" && "$prog/quorvo" --no-cache /auto 2> "$work/log"
  expect "$name, no limit: exit 0" [ $? = 0 ]
  expect "$name, no limit: every page counted" \
    grep -q "  $(find "$site" -name '*.htm' | wc -l) pages compt" "$work/log"
  mkdir -p "$work/ref-$name"
  for page in recent all search; do untimed "$site/$page.htm" > "$work/ref-$name/$page"; done
  for files in $lowest 12 32 48; do
    for page in recent all search; do cp "$site/$page.htm" "$work/$page.before"; done
    (ulimit -n "$files" && exec "$prog/quorvo" -q --no-cache /auto) 2> "$work/log"
    status=$?
    if [ "$status" = 0 ]; then
      for page in recent all search; do
        expect "$name, ulimit -n $files: $page.htm as without a limit" \
          cmp -s <(untimed "$site/$page.htm") "$work/ref-$name/$page"
      done
      expect "$name, ulimit -n $files: no warning" [ ! -s "$work/log" ]
    else
      expect "$name, ulimit -n $files: exit 1 (got $status)" [ "$status" = 1 ]
      expect "$name, ulimit -n $files: the limit is named" grep -q "Ressources insuffisantes : " "$work/log"
      for page in recent all search; do
        expect "$name, ulimit -n $files: $page.htm untouched" cmp -s "$site/$page.htm" "$work/$page.before"
      done
    fi
    echo "$name, ulimit -n $files: exit $status"
  done
done
finish
