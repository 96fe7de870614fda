#!/usr/bin/env bash
# The portable archive: made by cpack, it unpacks into one folder, Quorvo, as
# its guide says (the program its scheduled task names is there), whose
# quorvo.exe imports nothing but the system's own DLLs, runs from there under
# wine with nothing installed, and finds its search script beside it.
# Usage: windows_zip.sh WINDOWS_BUILD_DIR SITE
set -uo pipefail
. "$(dirname "$0")/lib.sh"
build="$(cd "$1" && pwd)"
example="$(cd "$2" && pwd)"
wine_run="$(cd "$(dirname "$0")/.." && pwd)/scripts/wine-run.sh"
work=$(mktemp -d /tmp/quorvo-zip-XXXXXX)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
(cd "$build" && cpack > "$work/cpack.log" 2>&1)
zip="$build/quorvo-$version-win64.zip"
expect "cpack made $(basename "$zip")" test -s "$zip"
# As the guide says: unpacked in C:\ (here a folder standing for it), the
# program is the one its scheduled task names.
drive_c="$work/c"
mkdir -p "$drive_c"
unzip -q "$zip" -d "$drive_c"
expect "it unpacks into one folder, Quorvo (got: $(ls "$drive_c" | tr '\n' ' '))" [ "$(ls "$drive_c")" = Quorvo ]
folder="$drive_c/Quorvo"
expect "that folder holds three files (got: $(ls "$folder" | tr '\n' ' '))" \
  [ "$(ls "$folder" | tr '\n' ' ')" = "LISEZMOI.txt meta_r.txt quorvo.exe " ]
guide=$(tr -d '\r' < "$folder/LISEZMOI.txt")
expect "the guide says to unpack it in C:\\" grep -q "compressez l'archive dans C:\\\\ " <<< "$guide"
task_program=$(sed -n 's/.*schtasks .* \/TR "\\"\(.*\)\\" \/auto".*/\1/p' <<< "$guide")
expect "the guide's scheduled task names C:\\Quorvo\\quorvo.exe (got: $task_program)" \
  [ "$task_program" = 'C:\Quorvo\quorvo.exe' ]
unpacked="$drive_c/$(sed 's/^C:\\//; s/\\/\//g' <<< "$task_program")"
expect "the program the task names is the one unpacked ($unpacked)" test -f "$unpacked"
expect "the guide says what the pages expect of the site" grep -q "images/domaine.gif" <<< "$guide"
# The DLLs every Windows 10 and 11 has.
dlls=$(x86_64-w64-mingw32-objdump -p "$folder/quorvo.exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' ')
system_only=1
for dll in $dlls; do
  case "$dll" in KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | SHELL32.DLL | MSVCRT.DLL) ;; *) system_only=0 ;; esac
done
expect "quorvo.exe imports system DLLs only (got: $dlls)" [ "$system_only" = 1 ]
expect "the guide has Windows line ends" grep -q $'\r$' "$folder/LISEZMOI.txt"
expect "the guide says how to schedule a run" grep -q 'schtasks /Create' "$folder/LISEZMOI.txt"

out=$("$wine_run" "$folder/quorvo.exe" --version 2>&1 | tr -d '\r')
expect "quorvo.exe --version from the folder (got: $out)" [ "$out" = "quorvo $version" ]
cp -r "$example" "$work/site"
site_windows="Z:${work//\//\\}\\site"
settings_file "$folder/quorvo.INI" "$site_windows"
"$wine_run" "$folder/quorvo.exe" /auto > "$work/run.log" 2>&1
status=$?
expect "a run from the folder ends 0 (got $status: $(tail -3 "$work/run.log"))" [ "$status" = 0 ]
expect "its search page holds the script beside the program" grep -q 'function' "$work/site/search.htm"
expect "the settings stayed beside the program" [ "$(find "$folder" -maxdepth 1 -name '*INI*' | wc -l)" = 1 ]
finish
