#!/usr/bin/env bash
# Makes the Debian package OUT/quorvo_VERSION_ARCH.deb: a release build for
# /usr (build-deb/), installed into a staging root, the dependencies from the
# shared libraries (dpkg-shlibdeps), then lintian, whose report goes to
# OUT/lintian.txt; an error of lintian's fails. Needs scripts/install-deps.sh
# build package.
# Usage: make-deb.sh OUT_DIR
set -euo pipefail
mkdir -p "$1"
out="$(cd "$1" && pwd)"
cd "$(dirname "$0")/.."
version=$(scripts/version.sh)
arch=$(dpkg --print-architecture)

# A release build for /usr with Debian's hardening flags (all of them),
# installed into a staging root.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUORVO_SYSTEMD_USER_DIR=lib/systemd/user \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build build-deb --target quorvo quorvo_qt
stage=$(mktemp -d /tmp/quorvo-deb-XXXXXX)
trap 'rm -rf "$stage"' EXIT
root="$stage/root"
DESTDIR="$root" cmake --install build-deb --strip > /dev/null
# Stripped as Debian's own packages are: the compiler's notes go too.
module=$(cd "$root" && find usr/lib -name quorvo-qt.so)
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/quorvo"
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$root/$module"
# Debian's places and forms: the manual and the changelog compressed, the
# copyright file in the package's documentation.
gzip -9n "$root/usr/share/man/man1/quorvo.1"
doc="$root/usr/share/doc/quorvo"
mkdir -p "$doc"
cp dist/debian/copyright "$doc/copyright"
gzip -9nc dist/debian/changelog > "$doc/changelog.gz"
# The dependencies from the shared libraries: the program's as Depends, the
# windows' module's (Qt) as Recommends — /auto and the terminal form run
# without it. The module takes the core's symbols from the program.
mkdir -p "$stage/debian"
printf 'Source: quorvo\n\nPackage: quorvo\nArchitecture: any\n' > "$stage/debian/control"
(cd "$stage" && dpkg-shlibdeps -O --warnings=0 -e "root/usr/bin/quorvo" -dRecommends -e "root/$module" \
  > substvars)
depends=$(sed -n 's/^shlibs:Depends=//p' "$stage/substvars")
recommends=$(sed -n 's/^shlibs:Recommends=//p' "$stage/substvars")
# The windows need a Qt platform plugin (X11 or Wayland), in its own package,
# and Qt's French translations for Qt's own texts (a box's context menu).
recommends="${recommends:+$recommends, }qt6-qpa-plugins, qt6-translations-l10n"
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
mkdir -p "$root/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@DEPENDS@/$depends/" -e "s/@RECOMMENDS@/$recommends/" \
  -e "s/@SIZE@/$size/" dist/debian/control.in > "$root/DEBIAN/control"
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2) > "$root/DEBIAN/md5sums"
chmod -R u=rwX,go=rX "$root"
deb="$out/quorvo_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" > /dev/null
echo "== $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
dpkg-deb --field "$deb" Depends Recommends
echo "== lintian"
lintian --info --display-info "$deb" | tee "$out/lintian.txt" || true
if grep -q '^E:' "$out/lintian.txt"; then
  echo "lintian: errors"
  exit 1
fi
echo "lintian: no error, $(grep -c '^W:' "$out/lintian.txt" || true) warnings"
