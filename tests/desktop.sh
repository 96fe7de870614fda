#!/usr/bin/env bash
# The program on a desktop (Xvfb): with no argument the parameters dialog
# opens; /auto runs with the status window; a display that is set but cannot
# be opened falls back to the headless form.
# Usage: desktop.sh QUORVO
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
work=$(mktemp -d /tmp/quorvo-desktop-XXXXXX)
export XDG_CACHE_HOME="$work/cache"  # the titles cache, kept out of the home
export XDG_STATE_HOME="$work/state"  # the run log, kept out of the home
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

mkdir -p "$work/prog" "$work/site/voyages"
cp "$bin" "$work/prog/quorvo"
cp "$(dirname "$bin")/quorvo-qt.so" "$work/prog/"  # the windows, loaded when there is a display
cp "$(dirname "$bin")/meta_r.txt" "$work/prog/"
printf '<TITLE>Rome</TITLE>\r\n' > "$work/site/voyages/rome.htm"
settings_file "$work/prog/quorvo.INI" "$work/site"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
unset XDG_RUNTIME_DIR
# While another run holds the site, the status window shows and waits: it is
# seen there, then the site is let go.
flock "$work/site" sh -c 'while [ ! -e "$work/release" ]; do sleep 0.05; done' &
until ! flock -n "$work/site" true; do sleep 0.05; done
"$work/prog/quorvo" /auto 2> "$work/auto.err" &
run=\$!
until xwininfo -root -tree | grep -q "En attente d'une autre ex"; do
  kill -0 \$run 2> /dev/null || break
  sleep 0.1
done
xwininfo -root -tree | grep -q "En attente d'une autre ex" && echo yes > "$work/status.seen"
touch "$work/release"
wait \$run
echo \$? > "$work/auto.status"
"$work/prog/quorvo" -q /auto 2> "$work/quiet.err"
echo \$? > "$work/quiet.status"
# A site in a folder named with characters Windows-1252 lacks, from a
# settings file in UTF-8, as the dialog saves it then.
"$work/prog/quorvo" --settings "$work/lodz.INI" /auto 2> "$work/lodz.err"
echo \$? > "$work/lodz.status"
# Without its windows' module, the program runs as it does without a display.
mv "$work/prog/quorvo-qt.so" "$work/quorvo-qt.so"
"$work/prog/quorvo" /auto 2> "$work/nomodule.err"
echo \$? > "$work/nomodule.status"
mv "$work/quorvo-qt.so" "$work/prog/quorvo-qt.so"
"$work/prog/quorvo" 2> "$work/dialog.err" &
pid=\$!
# Waits for the dialog as long as the test's time-out allows.
while kill -0 \$pid 2> /dev/null; do
  sleep 0.2
  if xwininfo -root -tree | grep -q '"Paramètres"'; then echo yes > "$work/dialog.seen"; break; fi
done
kill \$pid
SESSION
mkdir -p "$work/Łódź"
printf '<TITLE>Rome</TITLE>\r\n' > "$work/Łódź/rome.htm"
settings_file "$work/lodz.INI" "$work/site"
sed -i "s|^REPERTOIRE=.*|REPERTOIRE=$work/Łódź\\\\\r|; s|^LIBRE=.*|LIBRE=Voyage à \\&#26481;\r|" "$work/lodz.INI"
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/session.sh"

expect "/auto under Xvfb: exit 0 (got $(cat "$work/auto.status" 2>/dev/null))" [ "$(cat "$work/auto.status" 2>/dev/null)" = 0 ]
expect "/auto under Xvfb: the search page" [ -s "$work/site/search.htm" ]
expect "/auto under Xvfb: the status window" [ -f "$work/status.seen" ]
expect "/auto under Xvfb: the log on standard error, as without a display" grep -q "Indexation termin" "$work/auto.err"
expect "/auto under Xvfb: the summary ends the log" grep -q " compt.* en [0-9]* s" "$work/auto.err"
expect "/auto under Xvfb: nothing else on standard error (got: $(grep -v -e '^quorvo v' -e '^R.sum' -e '^  ' "$work/auto.err"))" \
  [ -z "$(grep -v -e '^quorvo v' -e '^R.sum' -e '^  ' "$work/auto.err")" ]
expect "Łódź under Xvfb: exit 0 (got $(cat "$work/lodz.status" 2>/dev/null): $(tail -2 "$work/lodz.err"))" \
  [ "$(cat "$work/lodz.status" 2>/dev/null)" = 0 ]
expect "Łódź under Xvfb: the pages written there" [ -s "$work/Łódź/search.htm" ]
expect "Łódź under Xvfb: the text under the titles" grep -q "Voyage &#224; &#26481;" "$work/Łódź/all.htm"
expect "-q under Xvfb: exit 0" [ "$(cat "$work/quiet.status" 2>/dev/null)" = 0 ]
expect "-q under Xvfb: nothing on standard error (got: $(cat "$work/quiet.err"))" [ ! -s "$work/quiet.err" ]
expect "no windows' module: exit 0 (got $(cat "$work/nomodule.status" 2>/dev/null))" [ "$(cat "$work/nomodule.status" 2>/dev/null)" = 0 ]
expect "no windows' module: told, with the places tried" grep -q "fenêtres indisponibles, le programme continue sans elles (.*prog/quorvo-qt.so absent" "$work/nomodule.err"
expect "no windows' module: the headless captions" grep -q "Indexation termin" "$work/nomodule.err"
expect "the parameters dialog under Xvfb (its standard error: $(cat "$work/dialog.err" 2>/dev/null))" [ -f "$work/dialog.seen" ]

# A display that cannot be opened: the headless form runs instead.
rm -f "$work/site/search.htm"
DISPLAY=:97 "$work/prog/quorvo" /auto 2> "$work/nodisplay.err"
status=$?
expect "unusable display: exit 0 (got $status)" [ "$status" = 0 ]
expect "unusable display: the headless captions" grep -q "Indexation termin" "$work/nodisplay.err"
expect "unusable display: the search page" [ -s "$work/site/search.htm" ]

finish
