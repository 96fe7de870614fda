#!/usr/bin/env bash
# Builds quorvo twice (the default preset, and the asan preset with
# AddressSanitizer and UBSan), runs every test in both builds, and the fuzz
# targets for a few seconds each; builds the unit tests with ThreadSanitizer
# and runs them (scripts/tsan.sh: a report fails the command); then builds
# the Windows program's core and runs its tests under wine
# (scripts/test-windows.sh); then makes the Debian package and installs it
# in a fresh Debian 12 root (tests/deb_install.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test fuzz tsan
scripts/build.sh default
scripts/build.sh asan
status=0
echo "== fuzzing (a few seconds a target)"
scripts/fuzz.sh 5 || status=1
echo "== tests (plain build)"
ctest --preset default || status=1
echo "== tests (sanitizer build)"
ctest --preset asan || status=1
echo "== tests (ThreadSanitizer build)"
scripts/tsan.sh || status=1
echo "== tests (Windows build, under wine)"
scripts/test-windows.sh || status=1
echo "== the Debian package, in a fresh Debian 12"
scripts/install-deps.sh package
deb_status=0
{ scripts/make-deb.sh build-deb/out &&
  tests/deb_install.sh build-deb/out/quorvo_*_"$(dpkg --print-architecture)".deb examples/site build-deb/debian-root; } ||
  deb_status=$?
# 77: the install test could not run here (tests/lib.sh): a skip, not a pass.
if [ "$deb_status" = 77 ]; then
  echo "== the Debian package in a fresh Debian 12: SKIPPED (not tested)"
elif [ "$deb_status" != 0 ]; then
  status=1
fi
exit $status
