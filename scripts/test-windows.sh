#!/usr/bin/env bash
# Builds the Windows program and its tests (the windows preset: MinGW-w64,
# build-windows/), runs the tests under wine, then compares the pages the
# Windows program writes with the Linux program's (tests/windows_pages.sh).
# Wine's server is started before the tests and stopped after them: started
# by a test, it would hold ctest's output open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
scripts/build.sh windows
export WINEPREFIX="$PWD/build-windows/wine-prefix" WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver -k 2> /dev/null || true
wineserver -p 600
# The prefix is made by the first program run in it.
scripts/wine-run.sh build-windows/quorvo_tests.exe --gtest_list_tests > /dev/null
status=0
ctest --preset windows || status=1
# The pages of the Windows program against the Linux program's.
if [ ! -x build/quorvo ] || [ ! -x build/make_site ]; then
  scripts/install-deps.sh build test
  cmake --preset default > /dev/null
  cmake --build build --target quorvo make_site
fi
echo "== Windows and Linux pages"
tests/windows_pages.sh build/quorvo build/make_site build-windows || status=1
wineserver -k || true
exit $status
