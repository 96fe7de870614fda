#!/usr/bin/env bash
# The end-to-end fixtures (tests/fixtures) run by the Windows program under
# wine, as end_to_end.sh runs the Linux one: `quorvo.exe /auto` under the
# fixture's fixed clock must give the expected pages byte for byte, the
# expected exit status, and the expected messages once its paths are written
# as Linux ones.
# Usage: windows_end_to_end.sh WINDOWS_BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh"
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
linux="$3"
wine_run="$src/scripts/wine-run.sh"
export TZ=UTC NO_FAKE_STAT=1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
work=$(mktemp -d /tmp/quorvo-windows-e2e-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
# wine's name for a Linux path.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

for fixture in "$src"/tests/fixtures/*/; do
  fixture="${fixture%/}"
  name=$(basename "$fixture")
  prog="$work/$name/prog"
  site="$work/$name/site"
  mkdir -p "$prog" "$site"
  cp "$build/quorvo.exe" "$prog/"
  cp -r "$fixture/site/." "$site/"
  [ -f "$fixture/meta_r.txt" ] && cp "$fixture/meta_r.txt" "$prog/meta_r.txt"
  site_windows=$(windows_path "$site")
  [ -f "$fixture/settings" ] && sed "s|@SITE@|${site_windows//\\/\\\\}|" "$fixture/settings" > "$prog/quorvo.INI"
  while read -r day time path; do
    [ -n "$day" ] && touch -d "$day $time" "$site/$path"
  done < "$fixture/dates"
  faketime --exclude-monotonic "$(cat "$fixture/now")" "$wine_run" "$prog/quorvo.exe" /auto 2> "$work/$name/stderr.raw"
  status=$?
  expect "$name: exit status $(cat "$fixture/expected/status") (got $status)" [ "$status" = "$(cat "$fixture/expected/status")" ]
  # The messages, their paths as the Linux program writes them.
  prog_windows=$(windows_path "$prog")
  case_windows=$(windows_path "$work/$name")
  sed -e "s|${site_windows//\\/\\\\}|@SITE@|g" -e "s|${prog_windows//\\/\\\\}|@PROG@|g" \
    -e "s|${case_windows//\\/\\\\}|@CASE@|g" -e '/@SITE@\|@PROG@\|@CASE@/s|\\|/|g' -e 's/\r$//' \
    -e 's/ \(pages\? compt.*\) en [0-9]* s$/ \1 en N s/' "$work/$name/stderr.raw" > "$work/$name/stderr"
  # Where the Windows program says otherwise (how to reinstall, where it
  # looked), expected/stderr.windows.
  expected_stderr="$fixture/expected/stderr"
  [ -f "$fixture/expected/stderr.windows" ] && expected_stderr="$fixture/expected/stderr.windows"
  expect "$name: messages" cmp -s "$work/$name/stderr" "$expected_stderr"
  cmp -s "$work/$name/stderr" "$expected_stderr" || diff "$expected_stderr" "$work/$name/stderr" | head
  if [ -f "$fixture/expected/absent" ]; then
    while read -r absent; do
      expect "$name: $absent not written" [ ! -e "$site/$absent" ]
    done < "$fixture/expected/absent"
  fi
  for page in "$fixture"/expected/*.htm; do
    [ -e "$page" ] || continue
    expect "$name: $(basename "$page") as the Linux program writes it" cmp -s "$site/$(basename "$page")" "$page"
  done
done

# Summer time: in Paris a page changed on 1 July 2024 at 22:30 UTC was changed
# on 2 July (00:30, summer offset); read in January with today's winter
# offset it would be 1 July. A winter page (1 December, 23:30 UTC) is of
# 2 December. Both programs, each under the same fixed clock.
for form in linux windows; do
  site="$work/summer-$form/site"
  prog="$work/summer-$form/prog"
  mkdir -p "$site" "$prog"
  printf '<TITLE>Juillet</TITLE>' > "$site/juillet.htm"
  printf '<TITLE>Décembre</TITLE>' > "$site/decembre.htm"
  touch -d '2024-07-01 22:30 UTC' "$site/juillet.htm"
  touch -d '2024-12-01 23:30 UTC' "$site/decembre.htm"
  if [ $form = linux ]; then
    cp "$linux" "$(dirname "$linux")/meta_r.txt" "$prog/"
    settings_file "$prog/quorvo.INI" "$site"
    XDG_CACHE_HOME="$work/cache" TZ=Europe/Paris faketime --exclude-monotonic '2025-01-20 12:00:00' \
      "$prog/quorvo" /auto 2> /dev/null
  else
    cp "$build/quorvo.exe" "$build/meta_r.txt" "$prog/"
    settings_file "$prog/quorvo.INI" "$(windows_path "$site")"
    TZ=Europe/Paris faketime --exclude-monotonic '2025-01-20 12:00:00' "$wine_run" "$prog/quorvo.exe" /auto 2> /dev/null
  fi
  expect "summer time ($form): the run ended 0" test $? -eq 0
done
expect "summer time: the summer page is of 2 July" grep -q '02.07.24' "$work/summer-linux/site/all.htm"
expect "summer time: the winter page is of 2 December" grep -q '02.12.24' "$work/summer-linux/site/all.htm"
expect "summer time: the Windows program dates the pages as the Linux one" \
  cmp -s "$work/summer-linux/site/all.htm" "$work/summer-windows/site/all.htm"
finish
