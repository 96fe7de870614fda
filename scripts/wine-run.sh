#!/usr/bin/env bash
# Runs a Windows program under wine, for the tests of the Windows build: one
# wine prefix per build folder (WINEPREFIX, else the program's folder's
# wine-prefix), made on first use with a virtual desktop (without a window
# manager each closed window would stall), wine's remarks silenced, HOME a
# folder of the prefix's own. Arguments that are Unix paths are given as the
# Windows paths wine maps them to (Z:\...): an argument of two parts or more
# from the root whose folder exists ("/auto" stays a switch).
# Usage: wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
program="$1"
shift
prefix="${WINEPREFIX:-$(cd "$(dirname "$program")" && pwd)/wine-prefix}"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME="$prefix/home"
mkdir -p "$HOME"
if [ ! -e "$prefix/.made" ]; then
  # Made once, under a lock: ctest may start several tests at once.
  exec 9> "$prefix.lock"
  flock 9
  if [ ! -e "$prefix/.made" ]; then
    wineboot --init > /dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f > /dev/null 2>&1
    touch "$prefix/.made"
  fi
  exec 9>&-
fi
args=()
for a in "$@"; do
  if [[ "$a" == /*/* && -d "$(dirname "$a")" ]]; then args+=("Z:${a//\//\\}"); else args+=("$a"); fi
done
exec wine "$program" "${args[@]}"
