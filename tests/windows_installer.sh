#!/usr/bin/env bash
# The Windows installer under wine, as a user installs: `setup.exe /S` puts
# the program in %LOCALAPPDATA%\Programs\Quorvo with its Start-menu shortcut
# and its uninstall key (read with `wine reg query`), and makes the nightly
# task the guide describes (wine has no task scheduler: a stand-in schtasks.exe
# records its arguments); the installed program runs /auto on a site with its
# settings in %APPDATA%\Quorvo; `uninstall.exe /S` removes the program, the
# shortcut, the key and the task, and keeps the settings.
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
trap 'wineserver -k 2> /dev/null' EXIT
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
# The task: the guide's line, the installed program's path in it (and /F, so
# that an install over an earlier one replaces the task rather than ask).
guide=$(tr -d '\r' < "$instdir/LISEZMOI.txt" | sed -n 's/^ *schtasks \(\/Create .*\)$/\1/p')
win_instdir=$(winepath -w "$instdir" 2> /dev/null | tr -d '\r')
wanted="${guide//C:\\Quorvo/$win_instdir} /F"
recorded=$(tr -d '\r' < "$drive_c/recorded-args.txt" 2> /dev/null)
expect "the guide has the task's line (got: $guide)" test -n "$guide"
expect "the task made as the guide says (wanted: $wanted; got: $recorded)" grep -qF -- "$wanted" <<< "$recorded"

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
