#!/usr/bin/env bash
# Builds quorvo twice (plain, and with AddressSanitizer and UBSan), runs every
# test in both builds, and the fuzz targets for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake ninja-build g++ libgtest-dev qt6-base-dev libgl-dev libedit-dev faketime nodejs chromium \
  fonts-dejavu-core xvfb xauth x11-utils
npm ci --no-audit --no-fund --loglevel=error
scripts/build.sh
scripts/build.sh --sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
status=0
echo "== fuzzing (a few seconds a target)"
scripts/fuzz.sh 5 || status=1
echo "== tests (plain build)"
(cd build && ctest --output-on-failure -j2) || status=1
echo "== tests (sanitizer build)"
(cd build-asan && ctest --output-on-failure -j2) || status=1
exit $status
