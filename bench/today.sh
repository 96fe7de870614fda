#!/usr/bin/env bash
# What the switch for today's sites (ACTUEL=1) changes on a folder of real
# sites (one site a folder, e.g. the shared corpus extracted into /tmp): each
# page re-dated within the last 300 days, each site run without and with the
# switch. Prints a row a site: pages on disk, counted, listed in the
# all-pages page without and with ACTUEL=1, and what each rule left out.
# Usage: bench/today.sh QUORVO SITES_FOLDER
set -euo pipefail
bin="$1"
sites="$2"
work=$(mktemp -d /tmp/quorvo-today-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog"
cp "$bin" "$work/prog/quorvo"
cp "$(dirname "$bin")/meta_r.txt" "$work/prog/"
export TZ=UTC XDG_CACHE_HOME="$work/cache"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# Every page within 300 days, spread by its place in the listing.
i=0
while IFS= read -r -d '' page; do
  touch -d "-$((i % 290)) days" "$page"
  i=$((i + 1))
done < <(find "$sites" -type f \( -iname '*.htm' -o -iname '*.html' \) -print0)

count() { sed -n "s/^  \([0-9]*\) $1.*/\1/p" "$2" | head -n 1; }
run() {
  local site="$1" extra="$2"
  printf 'SEARCH=qv-search.htm\r\nALL=qv-all.htm\r\nNEWS=qv-recent.htm\r\nREPERTOIRE=%s/\r\nAUTORISE=OUI\r\nIMAGES=1\r\nFRAME=1\r\nJAVA=1\r\nSOUND=1\r\nPERSO=\r\nLIBRE=\r\nACTIF=0\r\n%b' \
    "$site" "$extra" > "$work/prog/quorvo.INI"
  "$work/prog/quorvo" /auto < /dev/null > /dev/null 2> "$work/log" || true
  rm -f "$site"/qv-*.htm
  iconv -f UTF-8 -t ASCII//TRANSLIT "$work/log" > "$work/log.txt" 2> /dev/null || cp "$work/log" "$work/log.txt"
}
printf '%-16s %6s %7s %8s %8s %6s %6s %7s\n' site disk counted listed listed1 .html names frames
for site in "$sites"/*/; do
  site="${site%/}"
  disk=$(find "$site" -type f \( -iname '*.htm' -o -iname '*.html' \) | wc -l)
  run "$site" ""
  counted=$(count "pages\? compt" "$work/log.txt")
  listed=$(sed -n 's|.*qv-all.htm : \([0-9]*\) page.*|\1|p' "$work/log.txt")
  html=$(count "pages\? .html" "$work/log.txt")
  names=$(count "pages\? non list.* pour" "$work/log.txt")
  run "$site" 'ACTUEL=1\r\n'
  listed_today=$(sed -n 's|.*qv-all.htm : \([0-9]*\) page.*|\1|p' "$work/log.txt")
  frames=$(count "parties\? de cadres" "$work/log.txt")
  printf '%-16s %6s %7s %8s %8s %6s %6s %7s\n' "$(basename "$site")" "$disk" "${counted:-0}" "${listed:-0}" \
    "${listed_today:-0}" "${html:-0}" "${names:-0}" "${frames:-0}"
done
