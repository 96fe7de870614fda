#!/usr/bin/env bash
# Installs the Debian packages (and npm packages) of the named groups:
#   build   what the program needs to build
#   test    the tests: GoogleTest, faketime and the time zones, Node.js with
#           npm (Debian's npm only where no npm is on the PATH) and Chromium,
#           Xvfb and the X tools, systemd-analyze (the install test), Debian's
#           Python with feedparser and xmllint (the feed and sitemap test),
#           Qt's French translations (the windows' test of Qt's own texts),
#           the shell scripts' checker
#   fuzz    clang and its fuzzing runtime
#   tsan    the unit tests with ThreadSanitizer (scripts/tsan.sh): g++'s
#           ThreadSanitizer runtime (g++ pulls it in, named here all the
#           same) and GoogleTest, without the test group's browser and npm
#   package what the Debian package needs beside the build: dpkg-dev (its
#           tools), lintian; debootstrap for its test
#   windows the MinGW-w64 cross compilers, wine to run what they build,
#           GoogleTest's sources to build it for Windows, nsis for the
#           installer, faketime, Xvfb and unzip for its tests
# Any other name is a Debian package. Safe to run again: only what is missing is installed.
# The tests' other commands (setpriv, flock, script, iconv, readelf...) come
# with every Debian system or with the compiler.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=()
npm=0
for group in "$@"; do
  case "$group" in
    build) packages+=(cmake ninja-build g++ qt6-base-dev libgl-dev libedit-dev) ;;
    test)
      packages+=(libgtest-dev faketime tzdata nodejs ca-certificates chromium fonts-dejavu-core xvfb xauth x11-utils
                 systemd python3 python3-feedparser libxml2-utils qt6-translations-l10n shellcheck)
      command -v npm > /dev/null || packages+=(npm)
      npm=1 ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    tsan) packages+=(libtsan2 libgtest-dev) ;;
    package) packages+=(dpkg-dev lintian debootstrap) ;;
    windows)
      packages+=(cmake ninja-build g++-mingw-w64-x86-64-posix wine64 wine fonts-wine googletest nsis faketime xvfb
                 unzip) ;;
    *) packages+=("$group") ;;
  esac
done

need=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
if [ "$npm" = 1 ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
