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
wine_run="$src/scripts/wine-run.sh"
export TZ=UTC NO_FAKE_STAT=1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
work=$(mktemp -d /tmp/quorvo-windows-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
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
    -e 's/ pages compt\(.*\) en [0-9]* s$/ pages compt\1 en N s/' "$work/$name/stderr.raw" > "$work/$name/stderr"
  expect "$name: messages" cmp -s "$work/$name/stderr" "$fixture/expected/stderr"
  cmp -s "$work/$name/stderr" "$fixture/expected/stderr" || diff "$fixture/expected/stderr" "$work/$name/stderr" | head
  for page in "$fixture"/expected/*.htm; do
    [ -e "$page" ] || continue
    expect "$name: $(basename "$page") as the Linux program writes it" cmp -s "$site/$(basename "$page")" "$page"
  done
done
finish
