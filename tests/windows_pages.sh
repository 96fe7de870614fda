#!/usr/bin/env bash
# The Windows program under wine and the Linux program write the same pages:
# a generated site of a few thousand pages with names that are hard for one
# system or the other (accents, a character outside Windows-1252, blanks,
# upper-case extensions, a path longer than 260 characters, dot-names), run
# under several settings by both, the pages compared byte for byte less the
# footer's time of day (the two runs may straddle a minute).
# Usage: windows_pages.sh LINUX_QUORVO MAKE_SITE WINDOWS_BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh"
linux="$1"
make_site="$2"
windows="$(cd "$3" && pwd)"
wine_run="$(cd "$(dirname "$0")/.." && pwd)/scripts/wine-run.sh"
work=$(mktemp -d /tmp/quorvo-windows-XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

site="$work/site"
"$make_site" "$site" --pages 3000 --per-dir 25 --fanout 5 --size 900 --days 400 --seed 11 > /dev/null
page() { mkdir -p "$(dirname "$site/$1")" && printf '%s' "$2" > "$site/$1"; }
page "été/crêpes à la crème.htm" '<TITLE>Crêpes &amp; crème</TITLE>'
page "voyages/Ōsaka.htm" '<TITLE>Ōsaka</TITLE><META NAME="keywords" CONTENT="japon, Ōsaka">'
page "voyages/GRAND.HTM" '<TITLE>Majuscules</TITLE>'
page "voyages/avec des blancs .htm" '<TITLE>Blancs</TITLE>'
page ".cache/caché.htm" '<TITLE>Jamais</TITLE>'
page "images/galerie.htm" '<TITLE>Galerie</TITLE>'
page "cgi-bin/script.htm" '<TITLE>Script</TITLE>'
long="$site"
for i in 1 2 3 4 5 6; do long="$long/un-dossier-au-nom-vraiment-assez-long-numero-$i"; done
page "${long#"$site"/}/loin.htm" '<TITLE>Loin</TITLE>'
[ "${#long}" -gt 260 ] || echo "note: the long path is only ${#long} characters"
find "$site" -name '*.htm' -newermt '2 days ago' -exec touch -d '3 hours ago' {} +

untimed() { sed 's/ &#224; [0-9]*:[0-9]* \/ / \/ /' "$1"; }
n=0
for settings in "IMAGES=1 ACTIF=0" "IMAGES=0 PERSO=cgi-bin ACTIF=1" "IMAGES=1 JAVA=0 SOUND=0 FRAME=0 ACTIF=0"; do
  n=$((n + 1))
  for form in linux windows; do
    prog="$work/$form-$n"
    mkdir -p "$prog"
    rm -f "$site"/recent.htm "$site"/all.htm "$site"/search.htm
    if [ "$form" = linux ]; then
      cp "$linux" "$(dirname "$linux")/meta_r.txt" "$prog/"
      # shellcheck disable=SC2086
      settings_file "$prog/quorvo.INI" "$site" $settings
      "$prog/quorvo" /auto > /dev/null 2> "$prog/err"
    else
      cp "$windows/quorvo.exe" "$windows/meta_r.txt" "$prog/"
      # shellcheck disable=SC2086
      settings_file "$prog/quorvo.INI" "Z:${site//\//\\}" $settings
      WINEPREFIX="$windows/wine-prefix" "$wine_run" "$prog/quorvo.exe" /auto > /dev/null 2> "$prog/err"
    fi
    status=$?
    expect "$form, settings $n: exit 0 (got $status)" [ "$status" = 0 ]
    for p in recent all search; do untimed "$site/$p.htm" > "$prog/$p.htm"; done
  done
  for p in recent all search; do
    if cmp -s "$work/linux-$n/$p.htm" "$work/windows-$n/$p.htm"; then
      pass
    else
      fail "settings $n ($settings): $p.htm differs between Linux and Windows"
      diff <(iconv -f WINDOWS-1252 -t UTF-8 "$work/linux-$n/$p.htm") \
        <(iconv -f WINDOWS-1252 -t UTF-8 "$work/windows-$n/$p.htm") | head -10
    fi
  done
done
# One run per site at a time. A run that finds the site held waits for it,
# then writes its pages; two runs at once both end well, with the pages a
# run alone then writes.
prog="$work/windows-1"
wine_site="Z:${site//\//\\}"
rm -f "$work/held" "$work/held.go"
WINEPREFIX="$windows/wine-prefix" "$wine_run" "$windows/hold_lock.exe" "$wine_site" "Z:${work//\//\\}\\held" &
holder=$!
until [ -e "$work/held" ] || ! kill -0 "$holder" 2> /dev/null; do sleep 0.05; done
WINEPREFIX="$windows/wine-prefix" "$wine_run" "$prog/quorvo.exe" /auto > /dev/null 2> "$work/waited" &
waiting=$!
until grep -q "En attente" "$work/waited" || ! kill -0 "$waiting" 2> /dev/null; do sleep 0.05; done
expect "a held site: the run waits" grep -q "En attente d'une autre ex" "$work/waited"
touch "$work/held.go"
wait "$holder"
wait "$waiting"
status=$?
expect "a held site: the run ends 0 once it is let go (got $status)" [ "$status" = 0 ]
WINEPREFIX="$windows/wine-prefix" "$wine_run" "$prog/quorvo.exe" /auto > /dev/null 2> "$work/first" &
first=$!
WINEPREFIX="$windows/wine-prefix" "$wine_run" "$prog/quorvo.exe" /auto > /dev/null 2> "$work/second" &
second=$!
wait "$first"
status1=$?
wait "$second"
status2=$?
expect "two runs at once: both end 0 (got $status1 and $status2)" [ "$status1 $status2" = "0 0" ]
mkdir -p "$work/together"
for p in recent all search; do untimed "$site/$p.htm" > "$work/together/$p.htm"; done
WINEPREFIX="$windows/wine-prefix" "$wine_run" "$prog/quorvo.exe" /auto > /dev/null 2>&1
for p in recent all search; do
  expect "two runs at once: $p.htm as one run writes it" cmp -s <(untimed "$site/$p.htm") "$work/together/$p.htm"
done
expect "two runs at once: no replacement left" [ -z "$(find "$site" -name '.*.tmp')" ]

expect "the long page is listed" grep -q "loin.htm" "$work/windows-1/all.htm"
expect "a name outside the code page is listed" grep -q "&#332;saka" "$work/windows-1/all.htm"
expect "dot-names are left out" bash -c "! grep -q 'Jamais' '$work/windows-1/search.htm'"
finish
