#!/usr/bin/env bash
# End-to-end tests of the real binary on the fixture sites in tests/fixtures:
# each case runs `quorvo /auto` under a fixed clock and compares the pages,
# the exit status and what the user was told, byte for byte, with expected/.
# Usage: end_to_end.sh QUORVO SOURCE_DIR [--update]
set -uo pipefail
bin="$1"
src="$2"
update="${3:-}"
export TZ=UTC NO_FAKE_STAT=1
# The headless form is under test: no display, whatever the caller has.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# libfaketime is preloaded; a sanitizer build must accept that.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
work=$(mktemp -d /tmp/quorvo-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
pass() { passed=$((passed + 1)); }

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
  faketime --exclude-monotonic "$now" "$prog/quorvo" /auto 2> "$work/$name/stderr.raw"
  echo "$?" > "$work/$name/status"
  # The time a run takes varies: the summary's seconds are not compared.
  sed -e "s|$site|@SITE@|g" -e "s|$prog|@PROG@|g" -e "s|$work/$name|@CASE@|g" \
    -e 's/ pages compt\(.*\) en [0-9]* s$/ pages compt\1 en N s/' "$work/$name/stderr.raw" > "$work/$name/stderr"
  check_file "$work/$name/status" "$fixture/expected/status" "$name: exit status"
  check_file "$work/$name/stderr" "$fixture/expected/stderr" "$name: messages"
  for page in "$fixture"/expected/*.htm; do
    [ -e "$page" ] || continue
    check_file "$site/$(basename "$page")" "$page" "$name: $(basename "$page")"
  done
  if [ "$update" = "--update" ]; then
    for page in "$site"/*.htm; do
      case "$(basename "$page")" in
        recent.htm|all.htm|search.htm|recentes.htm|allpages.htm|searchpage.htm)
          cp "$page" "$fixture/expected/" ;;
      esac
    done
  fi
  leftovers=$(find "$site" -name '.*.tmp')
  [ -z "$leftovers" ] && pass || fail "$name: temporary files left: $leftovers"
done

# First use: the skeleton settings file, the refusal, exit 2, the site untouched.
prepare "" first-use
echo "<TITLE>x</TITLE>" > "$site/page.htm"
before=$(ls -la --time-style=full-iso "$site")
"$prog/quorvo" /AUTO 2> "$work/first-use.err"
status=$?
[ "$status" = 2 ] && pass || fail "first use: exit status $status, expected 2"
grep -q "Le paramètre /auto ne peut pas être utilisé à la première utilisation !" "$work/first-use.err" \
  && pass || fail "first use: message missing: $(cat "$work/first-use.err")"
printf 'SEARCH=\r\nALL=\r\nNEWS=\r\nREPERTOIRE=\r\nAUTORISE=OUI\r\nIMAGES=\r\nFRAME=\r\nJAVA=\r\nSOUND=\r\nPERSO=\r\nLIBRE=\r\nACTIF=\r\n' \
  > "$work/skeleton"
cmp -s "$prog/quorvo.INI" "$work/skeleton" && pass || fail "first use: settings file is not the skeleton"
[ "$before" = "$(ls -la --time-style=full-iso "$site")" ] && pass || fail "first use: the site changed"

# Without the switch and without a display: a message, exit 2, nothing created.
prepare "" no-switch
for args in "" "/auto x" "-a"; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$prog/quorvo" $args < /dev/null > /dev/null 2> "$work/no-switch.err"
  status=$?
  [ "$status" = 2 ] && pass || fail "no switch ($args): exit status $status"
  grep -q "/auto" "$work/no-switch.err" && pass || fail "no switch ($args): no word of /auto"
done
[ "$(ls "$prog")" = "quorvo" ] && pass || fail "no switch: files were created: $(ls "$prog")"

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
[ "$status" = 0 ] && pass || fail "terminal form: exit status $status"
grep -qa "REPERTOIRE=$site\\\\"$'\r' "$prog/quorvo.INI" && pass || fail "terminal form: base directory not saved: $(grep -a REPERTOIRE "$prog/quorvo.INI")"
grep -qa "ALL=all.hXtm"$'\r' "$prog/quorvo.INI" && pass || fail "terminal form: arrows did not move in the value: $(grep -a ALL= "$prog/quorvo.INI" | cat -A)"
[ -s "$site/nouveautes.htm" ] && [ -s "$site/search.htm" ] && pass || fail "terminal form: the run did not follow"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
