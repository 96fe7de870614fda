#!/usr/bin/env bash
# Builds the Windows program's core and its tests (the windows preset: MinGW-w64,
# build-windows/) and runs the tests under wine. Wine's server is started
# before the tests and stopped after them: started by a test, it would hold
# ctest's output open.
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
wineserver -k || true
exit $status
