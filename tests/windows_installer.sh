#!/usr/bin/env bash
# The Windows installer under wine, as a user installs: `setup.exe /S` puts
# the program in %LOCALAPPDATA%\Programs\Quorvo with its Start-menu shortcut
# and its uninstall key (read with `wine reg query`), and makes the nightly
# task the guide describes (wine has no task scheduler: a stand-in schtasks.exe
# records its arguments); the installed program runs /auto on a site with its
# settings in %APPDATA%\Quorvo; `uninstall.exe /S` removes the program, the
# shortcut, the key and the task, and keeps the settings. Before that, on a
# virtual screen (Xvfb): an install whose task cannot be made says so on its
# finish page and ends 2; an uninstall while the program is open removes
# nothing and ends 2. The program's version resource keeps its accents.
# Now and then a program under wine ends at once, before its own code runs
# (scripts/test-windows.sh reruns the unit tests for it): each step that runs
# one is run once more when it fails, and the output says so; a step that
# fails twice fails its checks. Each step's output is kept in the build
# folder (installer-*.log).
# Usage: windows_installer.sh WINDOWS_BUILD_DIR SETUP.exe SITE
set -uo pipefail
. "$(dirname "$0")/lib.sh"
build="$(cd "$1" && pwd)"
setup="$(realpath "$2")"
site="$(cd "$3" && pwd)"
wine_run="$(cd "$(dirname "$0")/.." && pwd)/scripts/wine-run.sh"
export WINEPREFIX="$build/wine-installer"
wineserver -k 2> /dev/null
rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
mkdir -p "$WINEPREFIX"
work=$(mktemp -d /tmp/quorvo-installer-XXXXXX)
# A screen of its own: the first free display number.
exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
exec 5>&-
tries=0
until [ -s "$work/display" ] || [ $tries -gt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY
trap 'wineserver -k 2> /dev/null; kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
# twice STEP COMMAND...: the command, its output in installer-STEP.log, and
# when it fails, once more. Its status is the last try's.
twice() {
  local step="$1" status
  shift
  "$@" > "$build/installer-$step.log" 2>&1 && return 0
  status=$?
  echo "$step: ended $status, run once more (a program under wine may end before its first line)"
  "$@" >> "$build/installer-$step.log" 2>&1
}
"$wine_run" "$build/record_args.exe" > /dev/null 2>&1  # makes the prefix
drive_c="$WINEPREFIX/drive_c"
rm -f "$drive_c/recorded-args.txt"
cp "$build/record_args.exe" "$drive_c/windows/system32/schtasks.exe"
wine reg add 'HKCU\Software\Wine\DllOverrides' /v schtasks.exe /d native /f > /dev/null 2>&1
# A folder of the user's, as wine names it (Z: paths are the host's).
folder_of() {
  local value
  value=$(wine cmd /c echo "%$1%" 2> /dev/null | tr -d '\r')
  if [ -z "$value" ]; then
    echo "wine cmd /c echo %$1%: nothing, run once more (a program under wine may end before its first line)" >&2
    value=$(wine cmd /c echo "%$1%" 2> /dev/null | tr -d '\r')
  fi
  winepath -u "$value" 2> /dev/null
}
local_app=$(folder_of LOCALAPPDATA)
app_data=$(folder_of APPDATA)
instdir="$local_app/Programs/Quorvo"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvo'
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/Quorvo — paramètres.lnk"

cp "$build/drive_windows.exe" "$drive_c/"
drive() {  # drive NAME: runs drive_windows.exe on a script read from stdin
  cat > "$drive_c/$1.txt"
  "$wine_run" "$drive_c/drive_windows.exe" "C:\\$1.txt" > "$build/installer-drive-$1.log" 2>&1
}

# An install by hand whose task cannot be made: the finish page says so, and
# the installer ends 2.
touch "$drive_c/recorded-fails.txt"
"$wine_run" "$setup" > "$build/installer-by-hand.log" 2>&1 &
installer=$!
drive by-hand << EOF2
wait|setup
press|setup|Suivant
press|setup|Suivant
press|setup|Installer
shows|setup|n'a pas pu être créée
shot|setup|C:\\finish-no-task.png
press|setup|Ouvrir les paramètres
press|setup|Fermer
gone|setup
EOF2
status=$?
expect "the finish page said the task could not be made ($(tr -d '\r' < "$build/installer-drive-by-hand.log"))" \
  test $status -eq 0
# A page that was not as wanted waits for a click nobody gives.
[ $status -eq 0 ] || wineserver -k
wait $installer
by_hand=$?
expect "the install without its task ended 2 (got $by_hand)" test $by_hand -eq 2
cp "$drive_c/finish-no-task.png" "$build/" 2> /dev/null
rm -f "$drive_c/recorded-fails.txt" "$drive_c/recorded-args.txt"

twice setup "$wine_run" "$setup" /S
expect "setup /S ended 0" test $? -eq 0
for file in quorvo.exe meta_r.txt LISEZMOI.txt uninstall.exe; do
  expect "installed: $file in the per-user folder" test -s "$instdir/$file"
done
expect "the Start-menu shortcut" test -s "$shortcut"
wine reg query "$key" 2> /dev/null | tr -d '\r' > "$build/installer-key.txt"
for value in "DisplayName.*Quorvo" "DisplayVersion.*1\.0\.0" "UninstallString.*uninstall\.exe" \
    "QuietUninstallString.*uninstall\.exe\" /S" "EstimatedSize.*REG_DWORD.*0x" "InstallLocation.*Programs\\\\Quorvo"; do
  expect "the uninstall key holds $value" grep -q "$value" "$build/installer-key.txt"
done
# The task: from the description the installer leaves beside the program
# (and /F, so that an install over an earlier one replaces the task rather
# than ask): the guide's nightly run, at 3:15, of the installed program, also
# started after a start missed, and on battery.
win_instdir=$(winepath -w "$instdir" 2> /dev/null | tr -d '\r')
recorded=$(tr -d '\r' < "$drive_c/recorded-args.txt" 2> /dev/null)
wanted="/Create /XML \"$win_instdir\\quorvo-tache.xml\" /TN Quorvo /F"
expect "the task made from its description (wanted: $wanted; got: $recorded)" grep -qF -- "$wanted" <<< "$recorded"
task=$(iconv -f UTF-16 -t UTF-8 "$instdir/quorvo-tache.xml" 2> /dev/null | tr -d '\r')
expect "the task's description is XML" xmllint --noout "$instdir/quorvo-tache.xml"
guide=$(tr -d '\r' < "$instdir/LISEZMOI.txt" | sed -n 's/^ *schtasks \(\/Create .*\)$/\1/p')
expect "the guide's task is at 3:15 (got: $guide)" grep -qF "/SC DAILY /ST 03:15" <<< "$guide"
for line in "<StartBoundary>2000-01-01T03:15:00</StartBoundary>" "<DaysInterval>1</DaysInterval>" \
    "<StartWhenAvailable>true</StartWhenAvailable>" "<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>" \
    "<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>" \
    "<Command>\"$win_instdir\\quorvo.exe\"</Command><Arguments>/auto</Arguments>"; do
  expect "the task's description holds $line" grep -qF -- "$line" <<< "$task"
done
# The version resource, UTF-16 in the program: its accents kept.
expect "the program's description keeps its accents" python3 -c '
import sys
sys.exit(0 if "pages de nouveautés".encode("utf-16-le") in open(sys.argv[1], "rb").read() else 1)' "$instdir/quorvo.exe"

# The installed program, with its settings where an installed copy keeps them.
rm -rf "$drive_c/site"
cp -r "$site" "$drive_c/site"
mkdir -p "$app_data/Quorvo"
settings_file "$app_data/Quorvo/quorvo.INI" 'C:\site'
twice run "$wine_run" "$instdir/quorvo.exe" /auto
expect "the installed program's /auto ended 0" test $? -eq 0
for page in recent.htm all.htm search.htm; do
  expect "it wrote $page" test -s "$drive_c/site/$page"
done
expect "no settings beside the installed program" test ! -e "$instdir/quorvo.INI"

# While the program is open, an uninstall removes nothing and ends 2.
"$wine_run" "$instdir/quorvo.exe" > "$build/installer-open.log" 2>&1 &
program=$!
drive open << EOF2
wait|QuorvoForm2
EOF2
status=$?
expect "the installed program opened its dialog" test $status -eq 0
# In place (_?=): the uninstaller's own status, not that of the copy it
# starts.
"$wine_run" "$instdir/uninstall.exe" /S "_?=$win_instdir" > "$build/installer-uninstall-open.log" 2>&1
status=$?
expect "an uninstall while the program is open ended 2 (got $status)" test $status -eq 2
expect "while open: the program stays" test -s "$instdir/quorvo.exe"
expect "while open: the uninstaller stays" test -s "$instdir/uninstall.exe"
expect "while open: the key stays" wine reg query "$key" > /dev/null 2>&1
expect "while open: the task stays" sh -c "! grep -q /Delete '$drive_c/recorded-args.txt'"
drive close << EOF2
key|QuorvoForm2|205|escape
gone|QuorvoForm2
EOF2
status=$?
expect "the program's dialog closed" test $status -eq 0
[ $status -eq 0 ] || wineserver -k
wait $program

twice uninstall "$wine_run" "$instdir/uninstall.exe" /S
expect "uninstall.exe /S ended 0" test $? -eq 0
# The uninstaller goes on from a copy of itself: its end is the folder's.
tries=0
while [ -e "$instdir/quorvo.exe" ] && [ $tries -lt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
wineserver -w
expect "uninstalled: the program" test ! -e "$instdir/quorvo.exe"
expect "uninstalled: the folder" test ! -e "$instdir"
expect "uninstalled: the shortcut" test ! -e "$shortcut"
expect "uninstalled: the key" sh -c "! wine reg query '$key' > /dev/null 2>&1"
expect "uninstalled: the task" grep -qF "/Delete /TN Quorvo /F" "$drive_c/recorded-args.txt"
expect "the settings stay" test -s "$app_data/Quorvo/quorvo.INI"
finish
