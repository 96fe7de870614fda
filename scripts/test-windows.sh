#!/usr/bin/env bash
# Builds the Windows program and its tests (the windows preset: MinGW-w64,
# build-windows/), runs the tests under wine, the end-to-end fixtures, the
# portable archive (tests/windows_zip.sh), the installer
# (tests/windows_installer.sh), the pages the Windows program writes against the Linux program's
# (tests/windows_pages.sh), and its windows on a virtual screen
# (tests/windows_desktop.sh, pictures in build-windows/screenshots).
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
# Now and then (a few runs in a thousand) a program under wine ends at once
# with status 1 and not a line written, before the test's own code runs: the
# tests that failed (the unit tests are one of them, all in one process) are
# run once more, and said so; one that fails again fails.
if ! ctest --preset windows; then
  echo "== the tests that failed, once more (a program under wine may end before its first line)"
  ctest --preset windows --rerun-failed || status=1
fi
# The pages of the Windows program against the Linux program's.
if [ ! -x build/quorvo ] || [ ! -x build/make_site ]; then
  scripts/install-deps.sh build test
  cmake --preset default > /dev/null
  cmake --build build --target quorvo make_site
fi
echo "== Windows end to end"
tests/windows_end_to_end.sh build-windows . build/quorvo || status=1
echo "== Windows archive"
tests/windows_zip.sh build-windows examples/site || status=1
echo "== Windows installer"
{ setup=$(scripts/make-installer.sh build-windows build-windows/installer | tail -n 1) &&
  tests/windows_installer.sh build-windows "$setup" examples/site; } || status=1
echo "== Windows and Linux pages"
tests/windows_pages.sh build/quorvo build/make_site build-windows || status=1
wineserver -k || true
echo "== Windows windows"
tests/windows_desktop.sh build-windows examples/site build-windows/screenshots || status=1
exit $status
