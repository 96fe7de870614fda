#!/usr/bin/env bash
# The Windows program's windows under wine, on a virtual screen (Xvfb), driven
# from outside by drive_windows.exe as a person would: the parameters dialog
# (help line on hover, the exclusion's box, a refusal, the folder chooser with
# its drive list and the keyboard, the options' window), OK and the run it starts, the settings
# file and the pages it leaves; then an unattended run whose message box
# counts down to closing by itself; Tab through the whole dialog, Appliquer by
# the keyboard, and Escape, which leaves the dialog. Once at
# 100 % (96 DPI) and once at 150 % (144 DPI); pictures of the windows go to
# OUT/100 and OUT/150.
# Usage: windows_desktop.sh WINDOWS_BUILD_DIR SITE OUT
set -uo pipefail
. "$(dirname "$0")/lib.sh"
build="$(cd "$1" && pwd)"
example="$(cd "$2" && pwd)"
out="$3"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
wine_run="$(cd "$(dirname "$0")/.." && pwd)/scripts/wine-run.sh"
export WINEPREFIX="$build/wine-desktop"
mkdir -p "$WINEPREFIX"
drive_c="$WINEPREFIX/drive_c"
work=$(mktemp -d /tmp/quorvo-desktop-XXXXXX)
# wait_for WHAT COMMAND...: until the command succeeds; a failure after two
# minutes.
wait_for() {
  local what="$1" tries=0
  shift
  until "$@"; do
    tries=$((tries + 1))
    if [ $tries -gt 1200 ]; then
      echo "gave up waiting for $what"
      return 1
    fi
    sleep 0.1
  done
}

# A screen of its own: the first free display number.
exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
exec 5>&-
wait_for "a display" test -s "$work/display" || exit 1
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
trap 'wineserver -k 2> /dev/null; kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT

drive() {  # drive SCRIPT-NAME: runs drive_windows.exe on a script read from stdin
  cat > "$drive_c/$1.txt"
  "$wine_run" "$drive_c/Quorvo/drive_windows.exe" "C:\\$1.txt"
}
# driven WHAT STATUS: counts the driving's status; when it failed, the program
# is ended (it may wait on a window nobody will close). Then waits for the
# program ($program) and leaves its exit status in $ended.
driven() {
  expect "$1" test "$2" -eq 0
  [ "$2" -eq 0 ] || wineserver -k
  wait_for "the program to end" bash -c "! kill -0 $program 2> /dev/null"
  wait $program
  ended=$?
}

for scale in 100 150; do
  echo "== at $scale %"
  dpi=$((96 * scale / 100))
  wineserver -k 2> /dev/null
  "$wine_run" "$build/drive_windows.exe" > /dev/null 2>&1  # makes the prefix on first use
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f > /dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d $dpi /f > /dev/null 2>&1
  wineserver -k 2> /dev/null
  wineserver -w 2> /dev/null
  rm -rf "$drive_c/Quorvo" "$drive_c/site" "$drive_c/Łódź" "$drive_c"/*.txt
  mkdir -p "$drive_c/Quorvo" "$out/$scale"
  cp "$build/quorvo.exe" "$build/meta_r.txt" "$build/drive_windows.exe" "$drive_c/Quorvo/"
  cp -r "$example" "$drive_c/site"
  mkdir "$drive_c/site/un dossier au nom bien trop long pour la largeur de la liste des dossiers"

  # The status window of a run that the disk keeps waiting: it goes on
  # counting and its close box is heard (win32/run_window_test.cc); held
  # mid-run for its picture.
  cp "$build/quorvo_win32_tests.exe" "$drive_c/Quorvo/"
  rm -f "$drive_c/shot.done"
  (cd "$drive_c/Quorvo" && QUORVO_HOLD_FOR_SHOT='C:\shot.done' exec "$wine_run" quorvo_win32_tests.exe \
    > "$work/window.log" 2>&1) &
  program=$!
  drive window << EOF2 > "$work/window.out" 2>&1
wait|QuorvoForm1
has|QuorvoForm1|100|Lecture des titres : 2 / 4
shot|QuorvoForm1|C:\\form1-count.png
EOF2
  status=$?
  touch "$drive_c/shot.done"
  driven "the status window counted while the disk waited" $status
  expect "the status window's test passed (got: $(tail -n 3 "$work/window.log" | tr -d '\r'))" test $ended -eq 0

  # The dialog, started from its folder as a double click starts it.
  (cd "$drive_c/Quorvo" && exec "$wine_run" quorvo.exe > "$work/dialog.log" 2>&1) &
  program=$!
  drive dialog << EOF2 > "$work/dialog.out" 2>&1
wait|QuorvoForm2
expect|QuorvoForm2|0|Paramètres
expect|QuorvoForm2|201|C:\\Quorvo
# The help line follows the pointer: a box, then its label.
hover|QuorvoForm2|205|222|4 derniers jours
hover|QuorvoForm2|204|222|6 derniers jours
hover|QuorvoForm2|201|222|chemin de son emplacement
# The keyboard: Tab goes on to the next control, whose help shows.
key|QuorvoForm2|201|tab
has|QuorvoForm2|222|Changez le répertoire
# The excluded name can be typed when the exclusion is ticked.
enabled|QuorvoForm2|221|0
check|QuorvoForm2|220|1
enabled|QuorvoForm2|221|1
set|QuorvoForm2|221|
click|QuorvoForm2|1
wait|box
has|box|65535|Vous devez donner un nom de répertoire
shot|box|C:\\box.png
key|box|1|return
gone|box
set|QuorvoForm2|221|prive
# The folder chooser: the current folder, its parent by the keyboard, a
# folder opened by a double click.
click|QuorvoForm2|202
wait|QuorvoForm3
expect|QuorvoForm3|0|Ouvrir répertoire
enabled|QuorvoForm3|1|0
key|QuorvoForm3|301|back
open|QuorvoForm3|301|site
listed|QuorvoForm3|301|voyages
# A long folder name scrolls into view rather than being cut.
scrolls|QuorvoForm3|301
enabled|QuorvoForm3|1|1
items|QuorvoForm3|301
shot|QuorvoForm3|C:\\form3.png
click|QuorvoForm3|1
gone|QuorvoForm3
expect|QuorvoForm2|201|C:\\site
# Again: the chooser opens at the folder typed; a letter and the arrows move
# the highlight, and OK hands over the folder highlighted.
click|QuorvoForm2|202
wait|QuorvoForm3
selected|QuorvoForm3|301|site
enabled|QuorvoForm3|1|0
type|QuorvoForm3|301|v
selected|QuorvoForm3|301|voyages
enabled|QuorvoForm3|1|1
type|QuorvoForm3|301|S
selected|QuorvoForm3|301|site
key|QuorvoForm3|301|up
selected|QuorvoForm3|301|C:
click|QuorvoForm3|1
gone|QuorvoForm3
expect|QuorvoForm2|201|C:\\
# A drive's root is no base folder.
click|QuorvoForm2|1
wait|box
has|box|65535|C:\\ est la racine d'un lecteur
shot|box|C:\\box-drive.png
key|box|1|return
gone|box
click|QuorvoForm2|202
wait|QuorvoForm3
selected|QuorvoForm3|301|C:
type|QuorvoForm3|301|s
selected|QuorvoForm3|301|site
click|QuorvoForm3|1
gone|QuorvoForm3
expect|QuorvoForm2|201|C:\\site
# The options' window: its help line, a refusal on its field, then taken.
click|QuorvoForm2|224
wait|QuorvoForm4
expect|QuorvoForm4|0|Options
hover|QuorvoForm4|404|407|nouveautes.xml
set|QuorvoForm4|404|nouveautes.xml
click|QuorvoForm4|1
wait|box
has|box|65535|donnez l'adresse publique du site
key|box|1|return
gone|box
focused|QuorvoForm4|401
set|QuorvoForm4|401|https://www.exemple.fr
shot|QuorvoForm4|C:\\form4.png
click|QuorvoForm4|1
gone|QuorvoForm4
# A page name that names the site's own map: asked first, kept on Non.
set|QuorvoForm2|205|plan.htm
click|QuorvoForm2|1
wait|box
has|box|65535|La page « plan.htm » existe déjà et n'est pas une page de Quorvo
shot|box|C:\\question.png
key|box|7|return
gone|box
expect|QuorvoForm2|205|plan.htm
focused|QuorvoForm2|205
set|QuorvoForm2|205|nouveau.htm
hover|QuorvoForm2|205|222|4 derniers jours
shot|QuorvoForm2|C:\\form2.png
# Enter in a box presses OK (on a button, it presses that button).
focus|QuorvoForm2|205
key|QuorvoForm2|205|return
gone|QuorvoForm2
wait|summary
has|summary|0|Résumé
enabled|summary|101|1
shot|summary|C:\\summary.png
click|summary|8
gone|summary
EOF2
  status=$?
  tr -d "\r" < "$work/dialog.out" > "$work/dialog.txt"
  cat "$work/dialog.txt"
  driven "the dialog was driven to OK" $status
  expect "the run from the dialog ended 0" test $ended -eq 0
  expect "the chooser listed the site's folders" grep -qx "    voyages" "$work/dialog.txt"
  ini="$drive_c/Quorvo/quorvo.INI"
  expect "the settings went beside the program" test -f "$ini"
  expect "the base folder was saved" grep -q $'^REPERTOIRE=C:\\\\site\\\\\r$' "$ini"
  expect "the news page name was saved" grep -q $'^NEWS=nouveau.htm\r$' "$ini"
  expect "the site's own map was kept" cmp -s "$drive_c/site/plan.htm" "$example/plan.htm"
  expect "the exclusion was saved" grep -q $'^PERSO=prive\r$' "$ini"
  expect "the options were saved, new settings readable on phones, a site of today's, searched in its text (got: $(tail -n 5 "$ini" | tr -d '\r'))" \
    test "$(tail -n 5 "$ini" | tr -d '\r')" = "$(printf 'ADRESSE=https://www.exemple.fr/\nMOBILE=1\nFLUX=nouveautes.xml\nACTUEL=1\nTEXTE=1')"
  expect "the run wrote the feed" grep -q "<feed xmlns=" "$drive_c/site/nouveautes.xml"
  for page in nouveau.htm all.htm search.htm; do
    expect "the run wrote $page" test -s "$drive_c/site/$page"
  done

  # An unattended run with a base folder that is not there: the status window
  # and a message box whose OK counts down.
  sed -i 's/^REPERTOIRE=.*/REPERTOIRE=C:\\absent\\\r/' "$ini"
  (cd "$drive_c/Quorvo" && exec "$wine_run" quorvo.exe /auto > "$work/auto.log" 2>&1) &
  program=$!
  drive auto << EOF2 > "$work/auto.out" 2>&1
wait|box
has|box|65535|absent
has|box|1|OK (1
# It counts down from 120.
has|box|1|OK (11
shot|box|C:\\box-auto.png
wait|QuorvoForm1
has|QuorvoForm1|0|quorvo v
shot|QuorvoForm1|C:\\form1.png
key|box|1|return
gone|box
EOF2
  status=$?
  cat "$work/auto.out"
  driven "the unattended box counted down" $status
  expect "the unattended run ended with a failure status" test $ended -ne 0
  expect "the unattended run logged its message" grep -q absent "$work/auto.log"

  # Escape leaves the dialog: the program ends 0, the settings as they were.
  cp "$ini" "$work/ini.before"
  (cd "$drive_c/Quorvo" && exec "$wine_run" quorvo.exe > "$work/escape.log" 2>&1) &
  program=$!
  drive escape << EOF2 2>&1
wait|QuorvoForm2
# Tab goes through every control, the multi-line box included, and comes
# back; the excluded name is live (the exclusion is ticked).
focus|QuorvoForm2|201
$(prev=201; for id in 202 205 207 209 213 215 216 217 218 220 221 224 1 2 223; do
    printf 'key|QuorvoForm2|%s|tab\nfocused|QuorvoForm2|%s\n' $prev $id; prev=$id; done)
# "Appliquer" by the keyboard turns itself off: the keyboard goes on from
# the next control.
key|QuorvoForm2|223|return
expect|QuorvoForm2|2|Fermer
enabled|QuorvoForm2|223|0
focused|QuorvoForm2|201
key|QuorvoForm2|201|tab
focused|QuorvoForm2|202
set|QuorvoForm2|205|autre.htm
key|QuorvoForm2|205|escape
# An edit not saved: the question, answered Non.
wait|box
has|box|65535|Enregistrer les modifications ?
shot|box|C:\\question-save.png
key|box|7|return
gone|box
gone|QuorvoForm2
EOF2
  status=$?
  driven "Escape asked about the edit, then closed the dialog" $status
  expect "after Escape the program ended 0" test $ended -eq 0
  expect "after Escape the settings are as they were" cmp -s "$ini" "$work/ini.before"

  # Characters Windows-1252 lacks, typed in the dialog: the folder "Łódź" and
  # a page name kept as typed (the settings file is then UTF-8), the text
  # under the titles with references; the run that follows writes there.
  mkdir -p "$drive_c/Łódź"
  printf '<TITLE>Rome</TITLE>\r\n' > "$drive_c/Łódź/rome.htm"
  (cd "$drive_c/Quorvo" && exec "$wine_run" quorvo.exe > "$work/lodz.log" 2>&1) &
  program=$!
  drive lodz << EOF2 2>&1
wait|QuorvoForm2
set|QuorvoForm2|201|C:\\Łódź
set|QuorvoForm2|205|nouveautés-Łódź.htm
set|QuorvoForm2|213|Voyage à 東京
shot|QuorvoForm2|C:\\form2-lodz.png
click|QuorvoForm2|1
gone|QuorvoForm2
wait|summary
click|summary|8
gone|summary
EOF2
  status=$?
  driven "the dialog took Łódź" $status
  expect "the run in Łódź ended 0" test $ended -eq 0
  expect "Łódź: the folder saved as typed (got: $(grep -a REPERTOIRE "$ini"))" \
    grep -q $'^REPERTOIRE=C:\\\\Łódź\\\\\r$' "$ini"
  expect "Łódź: the text under the titles with references (got: $(grep -a LIBRE "$ini"))" \
    grep -q $'^LIBRE=Voyage à &#26481;&#20140;\r$' "$ini"
  expect "Łódź: no wide character's mark in the settings file" [ -z "$(grep -aP '\x81[0-9A-F]{6}' "$ini")" ]
  expect "Łódź: the recent page under its name" test -s "$drive_c/Łódź/nouveautés-Łódź.htm"
  expect "Łódź: the text on the pages" grep -q "Voyage &#224; &#26481;&#20140;" "$drive_c/Łódź/all.htm"
  cp "$drive_c"/*.png "$out/$scale/" 2> /dev/null
done
finish
