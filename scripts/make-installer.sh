#!/usr/bin/env bash
# Makes the Windows installer, OUT/quorvo-VERSION-setup.exe, from a Windows
# build folder (the program stripped, the search script and the guide) with
# dist/quorvo.nsi. Needs makensis (scripts/install-deps.sh package).
# Usage: make-installer.sh WINDOWS_BUILD_DIR OUT_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
cd "$(dirname "$0")/.."
version=$(scripts/version.sh)
files=$(mktemp -d /tmp/quorvo-setup-XXXXXX)
trap 'rm -rf "$files"' EXIT
cp "$build/quorvo.exe" "$build/meta_r.txt" "$build/LISEZMOI.txt" "$files/"
x86_64-w64-mingw32-strip "$files/quorvo.exe"
makensis -V2 -DVERSION="$version" -DFILES="$files" -DOUTFILE="$out/quorvo-$version-setup.exe" dist/quorvo.nsi
echo "$out/quorvo-$version-setup.exe"
