#!/usr/bin/env bash
# End-to-end tests of the real binary on the fixture sites in tests/fixtures:
# each case runs `quorvo /auto` under a fixed clock and compares the pages,
# the exit status and what the user was told, byte for byte, with expected/.
# Usage: end_to_end.sh QUORVO SOURCE_DIR [--update]
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
src="$2"
update="${3:-}"
export TZ=UTC NO_FAKE_STAT=1
# The headless form is under test: no display, whatever the caller has.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# libfaketime is preloaded; a sanitizer build must accept that.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
work=$(mktemp -d /tmp/quorvo-e2e-XXXXXX)
export XDG_CACHE_HOME="$work/cache"  # the titles cache, kept out of the home
export XDG_STATE_HOME="$work/state"  # the run log, kept out of the home
trap 'rm -rf "$work"' EXIT
# A program with no settings beside it keeps them in the user's folder.
export XDG_CONFIG_HOME="$work/config"
user_ini="$XDG_CONFIG_HOME/quorvo/quorvo.INI"

# Lays out a program directory and a site for one case; sets prog and site.
prepare() {
  local fixture="$1" name="$2"
  prog="$work/$name/prog"
  site="$work/$name/site"
  mkdir -p "$prog" "$site"
  cp "$bin" "$prog/quorvo"
  if [ -n "$fixture" ]; then
    cp -r "$fixture/site/." "$site/"
    [ -f "$fixture/meta_r.txt" ] && cp "$fixture/meta_r.txt" "$prog/meta_r.txt"
    [ -f "$fixture/settings" ] && sed "s|@SITE@|$site|" "$fixture/settings" > "$prog/quorvo.INI"
    while read -r day time path; do
      [ -n "$day" ] && touch -d "$day $time" "$site/$path"
    done < "$fixture/dates"
  fi
}

# Compares a produced file with the expected one (or writes it with --update).
check_file() {
  local produced="$1" expected="$2" label="$3"
  if [ "$update" = "--update" ]; then
    mkdir -p "$(dirname "$expected")"
    cp "$produced" "$expected"
    pass
  elif cmp -s "$produced" "$expected"; then
    pass
  else
    fail "$label differs from $expected"
    diff <(iconv -f WINDOWS-1252 -t UTF-8 "$expected" | cat -A) \
         <(iconv -f WINDOWS-1252 -t UTF-8 "$produced" | cat -A) | head -20
  fi
}

for fixture in "$src"/tests/fixtures/*/; do
  fixture="${fixture%/}"
  name=$(basename "$fixture")
  prepare "$fixture" "$name"
  now=$(cat "$fixture/now")
  # No git on the path, so that a site of today's gives the same words on
  # every machine: the files' dates, with one warning.
  faketime --exclude-monotonic "$now" env PATH="$work/no-programs" "$prog/quorvo" /auto 2> "$work/$name/stderr.raw"
  echo "$?" > "$work/$name/status"
  # The time a run takes varies: the summary's seconds are not compared.
  sed -e "s|$site|@SITE@|g" -e "s|$prog|@PROG@|g" -e "s|$work/$name|@CASE@|g" \
    -e 's/ \(pages\? compt.*\) en [0-9]* s$/ \1 en N s/' "$work/$name/stderr.raw" > "$work/$name/stderr"
  check_file "$work/$name/status" "$fixture/expected/status" "$name: exit status"
  check_file "$work/$name/stderr" "$fixture/expected/stderr" "$name: messages"
  # The pages, and the feed and sitemap of the cases that ask for them.
  for page in "$fixture"/expected/*.htm "$fixture"/expected/*.xml; do
    [ -e "$page" ] || continue
    check_file "$site/$(basename "$page")" "$page" "$name: $(basename "$page")"
  done
  if [ "$update" = "--update" ]; then
    for page in "$site"/*.htm "$site"/*.xml; do
      case "$(basename "$page")" in
        recent.htm|all.htm|search.htm|recentes.htm|allpages.htm|searchpage.htm|flux.xml|plan.xml)
          cp "$page" "$fixture/expected/" ;;
      esac
    done
  fi
  # The pages a run of the fixture does not write (expected/absent, one a line).
  if [ -f "$fixture/expected/absent" ]; then
    while read -r absent; do
      expect "$name: $absent not written" [ ! -e "$site/$absent" ]
    done < "$fixture/expected/absent"
  fi
  leftovers=$(find "$site" -name '.*.tmp')
  expect "$name: no temporary file (got: $leftovers)" [ -z "$leftovers" ]
done

# First use: the skeleton settings file, the refusal, exit 2, the site untouched.
prepare "" first-use
echo "<TITLE>x</TITLE>" > "$site/page.htm"
before=$(ls -la --time-style=full-iso "$site")
"$prog/quorvo" /AUTO 2> "$work/first-use.err"
status=$?
expect "first use: exit 2 (got $status)" [ "$status" = 2 ]
expect "first use: the message (got: $(cat "$work/first-use.err"))" \
  grep -q "Le paramètre /auto ne peut pas être utilisé à la première utilisation !" "$work/first-use.err"
printf 'SEARCH=\r\nALL=\r\nNEWS=\r\nREPERTOIRE=\r\nAUTORISE=OUI\r\nIMAGES=\r\nFRAME=\r\nJAVA=\r\nSOUND=\r\nPERSO=\r\nLIBRE=\r\nACTIF=\r\n' \
  > "$work/skeleton"
expect "first use: the skeleton settings file, in the user's folder" cmp -s "$user_ini" "$work/skeleton"
expect "first use: nothing beside the program" [ ! -e "$prog/quorvo.INI" ]
rm -f "$user_ini"
expect "first use: the site untouched" [ "$before" = "$(ls -la --time-style=full-iso "$site")" ]

# Without the switch and without a display: a message, exit 2, nothing created.
prepare "" no-switch
for args in "" "/auto x" "-a"; do
  # shellcheck disable=SC2086  # each case's arguments, split at blanks
  env -u DISPLAY -u WAYLAND_DISPLAY "$prog/quorvo" $args < /dev/null > /dev/null 2> "$work/no-switch.err"
  status=$?
  expect "no switch ($args): exit 2 (got $status)" [ "$status" = 2 ]
  expect "no switch ($args): a word of /auto" grep -q "/auto" "$work/no-switch.err"
done
expect "no switch: no file created (got: $(ls "$prog"))" [ "$(ls "$prog")" = "quorvo" ]

# On a terminal without a display: the parameters dialog as a terminal form
# (through a pseudo-terminal); "OK" saves what the window would, then runs.
# Each value is edited from the one it holds: Ctrl-A Ctrl-K empties it, the
# arrows move in it.
prepare "" terminal
cp "$(dirname "$bin")/meta_r.txt" "$prog/"
printf '<TITLE>Rome</TITLE>\r\n' > "$site/rome.htm"
printf '1\n\001\013%s/\n2\n\001\013nouveautes.htm\n3\n\033[D\033[DX\no\n' "$site" \
  | script -qec "env -u DISPLAY -u WAYLAND_DISPLAY $prog/quorvo" /dev/null > "$work/terminal.out" 2>&1
status=$?
expect "terminal form: exit 0 (got $status)" [ "$status" = 0 ]
expect "terminal form: base folder saved (got: $(grep -a REPERTOIRE "$user_ini"))" grep -qa "REPERTOIRE=$site\\\\"$'\r' "$user_ini"
expect "terminal form: the arrows move in the value (got: $(grep -a ALL= "$user_ini" | cat -A))" grep -qa "ALL=all.hXtm"$'\r' "$user_ini"
expect "terminal form: the run follows, under the new name" [ -s "$site/nouveautes.htm" ]
expect "terminal form: the run follows, to the last page" [ -s "$site/search.htm" ]

# Characters Windows-1252 lacks, typed in the terminal form: a base folder
# "Łódź" and a page name are kept as typed (the settings file is then UTF-8),
# the text under the titles gets references; then /auto from that file.
prepare "" lodz
cp "$(dirname "$bin")/meta_r.txt" "$prog/"
lodz="$work/lodz/Łódź"
mkdir -p "$lodz"
printf '<TITLE>Rome</TITLE>\r\n' > "$lodz/rome.htm"
rm -f "$user_ini"
printf '1\n\001\013%s/\n2\n\001\013nouveautés-Łódź.htm\n5\n\001\013Voyage à 東京\no\n' "$lodz" \
  | script -qec "env -u DISPLAY -u WAYLAND_DISPLAY $prog/quorvo" /dev/null > "$work/lodz.out" 2>&1
status=$?
expect "Łódź, terminal form: exit 0 (got $status)" [ "$status" = 0 ]
expect "Łódź: the folder saved as typed (got: $(grep -a REPERTOIRE "$user_ini"))" \
  grep -qa "REPERTOIRE=$lodz\\\\"$'\r' "$user_ini"
expect "Łódź: the text under the titles with references (got: $(grep -a LIBRE "$user_ini"))" \
  grep -qa "LIBRE=Voyage à &#26481;&#20140;"$'\r' "$user_ini"
expect "Łódź: no wide character's mark in the settings file" [ -z "$(grep -aP '\x81[0-9A-F]{6}' "$user_ini")" ]
expect "Łódź: the recent page under its name" [ -s "$lodz/nouveautés-Łódź.htm" ]
expect "Łódź: the text on the pages" grep -q "Voyage &#224; &#26481;&#20140;" "$lodz/all.htm"
rm -f "$lodz"/*.htm.* "$lodz/all.htm" "$lodz/search.htm" "$lodz/nouveautés-Łódź.htm"
env -u DISPLAY -u WAYLAND_DISPLAY "$prog/quorvo" /auto < /dev/null > /dev/null 2> "$work/lodz.err"
status=$?
expect "Łódź, /auto: exit 0 (got $status: $(cat "$work/lodz.err"))" [ "$status" = 0 ]
expect "Łódź, /auto: the pages written" [ -s "$lodz/nouveautés-Łódź.htm" ]
expect "Łódź, /auto: to the last" [ -s "$lodz/search.htm" ]

# Without HOME, the home folder the system gives the user: never "//.config".
home=$(getent passwd "$(id -u)" | cut -d: -f6)
env -u HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME "$bin" --help > "$work/nohome.out"
expect "no HOME: the settings in the user's home (got: $(grep -a quorvo.INI "$work/nohome.out"))" \
  grep -qx "  $home/.config/quorvo/quorvo.INI" "$work/nohome.out"
expect "no HOME: the log in the user's home" grep -qx "  $home/.local/state/quorvo/quorvo.log" "$work/nohome.out"

# The run log, quiet on a second identical run, and --check.
prepare "" logged
cp "$(dirname "$bin")/meta_r.txt" "$prog/"
printf '<TITLE>Rome</TITLE>\r\n' > "$site/rome.htm"
ln -s nowhere "$site/dangling.htm"
settings_file "$prog/quorvo.INI" "$site"
log="$XDG_STATE_HOME/quorvo/quorvo.log"
rm -f "$log"
"$prog/quorvo" -q /auto < /dev/null > /dev/null 2> "$work/q1.err"
expect "-q, first run: the new warning told" grep -q "dangling.htm" "$work/q1.err"
"$prog/quorvo" -q /auto < /dev/null > /dev/null 2> "$work/q2.err"
status=$?
expect "-q, the same run again: exit 0 (got $status)" [ "$status" = 0 ]
expect "-q, the same run again: nothing printed (got: $(cat "$work/q2.err"))" [ ! -s "$work/q2.err" ]
ln -s nowhere "$site/dangling2.htm"
"$prog/quorvo" -q /auto < /dev/null > /dev/null 2> "$work/q3.err"
expect "-q, a new warning: told" grep -q "dangling2.htm" "$work/q3.err"
expect "-q, a new warning: the old one not told again" [ -z "$(grep "dangling.htm" "$work/q3.err")" ]
# Its lines end with CR LF, as every file the program writes.
expect "the log: three runs (got $(grep -c $' : début\r$' "$log"))" [ "$(grep -c $' : début\r$' "$log")" = 3 ]
expect "the log: three ends with their status" [ "$(grep -c $' fin, statut 0\r$' "$log")" = 3 ]
expect "the log: the warnings kept" [ "$(grep -c $'^Attention : .*dangling.htm\r$' "$log")" = 3 ]
touch -d '2020-01-01' "$log"
before=$(ls -la --time-style=full-iso "$site" "$XDG_STATE_HOME/quorvo")
"$prog/quorvo" --check < /dev/null > "$work/check.out" 2> "$work/check.err"
status=$?
expect "--check: exit 0 (got $status)" [ "$status" = 0 ]
expect "--check: what would be written (got: $(cat "$work/check.out"))" \
  grep -q "^  $site/recent.htm : 1 page serait listée$" "$work/check.out"
expect "--check: nothing written" [ "$before" = "$(ls -la --time-style=full-iso "$site" "$XDG_STATE_HOME/quorvo")" ]
"$prog/quorvo" --check --settings "$work/logged/none.INI" < /dev/null > "$work/check2.out" 2>&1
status=$?
expect "--check, first use: exit 2 (got $status)" [ "$status" = 2 ]
expect "--check, first use: names the settings file and says to run quorvo once" \
  grep -q "$work/logged/none.INI : lancez « quorvo » une fois" "$work/check2.out"

finish
