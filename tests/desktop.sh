#!/usr/bin/env bash
# The program on a desktop (Xvfb): with no argument the parameters dialog
# opens; /auto runs with the status window; a display that is set but cannot
# be opened falls back to the headless form.
# Usage: desktop.sh QUORVO
set -uo pipefail
bin="$1"
work=$(mktemp -d /tmp/quorvo-desktop-XXXXXX)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
passed=0
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
pass() { passed=$((passed + 1)); }

mkdir -p "$work/prog" "$work/site/voyages"
cp "$bin" "$work/prog/quorvo"
cp "$(dirname "$bin")/meta_r.txt" "$work/prog/"
printf '<TITLE>Rome</TITLE>\r\n' > "$work/site/voyages/rome.htm"
printf 'SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=%s\\\r\nIMAGES=1\r\nFRAME=0\r\nJAVA=1\r\nSOUND=1\r\nPERSO=\r\nLIBRE=\r\nACTIF=0\r\n' \
  "$work/site" > "$work/prog/quorvo.INI"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
unset XDG_RUNTIME_DIR
"$work/prog/quorvo" /auto 2> "$work/auto.err"
echo \$? > "$work/auto.status"
"$work/prog/quorvo" 2> /dev/null &
pid=\$!
for i in \$(seq 1 50); do
  sleep 0.2
  if xwininfo -root -tree | grep -q '"Paramètres"'; then echo yes > "$work/dialog.seen"; break; fi
done
kill \$pid
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/session.sh"

[ "$(cat "$work/auto.status" 2>/dev/null)" = 0 ] && pass || fail "/auto under Xvfb: exit status $(cat "$work/auto.status" 2>/dev/null)"
[ -s "$work/site/search.htm" ] && pass || fail "/auto under Xvfb: no search page"
grep -q "Indexation" "$work/auto.err" && fail "/auto under Xvfb used the headless form" || pass
[ ! -s "$work/auto.err" ] && pass || fail "/auto under Xvfb: noise on standard error: $(cat "$work/auto.err")"
[ -f "$work/dialog.seen" ] && pass || fail "no parameters dialog under Xvfb"

# A display that cannot be opened: the headless form runs instead.
rm -f "$work/site/search.htm"
DISPLAY=:97 "$work/prog/quorvo" /auto 2> "$work/nodisplay.err"
status=$?
[ "$status" = 0 ] && pass || fail "unusable display: exit status $status"
grep -q "Indexation termin" "$work/nodisplay.err" && pass || fail "unusable display: no headless captions"
[ -s "$work/site/search.htm" ] && pass || fail "unusable display: no search page"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
