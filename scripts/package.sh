#!/usr/bin/env bash
# Makes the packages into dist-out/:
#   quorvo_VERSION_amd64.deb      for Debian 12 and Ubuntu (apt install ./...),
#                                 with lintian's report (scripts/make-deb.sh)
#   quorvo-VERSION-setup.exe      the Windows installer, for the current user
#                                 (scripts/make-installer.sh)
#   quorvo-VERSION-win64.zip      the portable Windows copy
# Installs what it needs (the builds' packages, dpkg-dev, lintian, nsis, the
# Windows cross compilers). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build windows package
out="$PWD/dist-out"
mkdir -p "$out"
version=$(scripts/version.sh)
scripts/make-deb.sh "$out"
scripts/build.sh windows > /dev/null
(cd build-windows && cpack > /dev/null)
cp "build-windows/quorvo-$version-win64.zip" "$out/"
scripts/make-installer.sh build-windows "$out" > /dev/null
echo "== in $out"
for file in "quorvo_${version}_$(dpkg --print-architecture).deb" "quorvo-$version-setup.exe" "quorvo-$version-win64.zip"; do
  echo "$file: $(du -k "$out/$file" | cut -f1) KiB"
done
