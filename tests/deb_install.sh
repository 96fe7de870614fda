#!/usr/bin/env bash
# The .deb as a Debian 12 user installs it, in a plain Debian 12 root made with
# debootstrap (minbase; kept in ROOT for the next run, the package purged
# first): apt-get installs it and pulls its dependencies, `quorvo --version`,
# `man quorvo`, `quorvo /auto` on the example site as an ordinary user from
# the settings in its home (exit 0, the three pages), the user's service
# manager finds the timer, the recommended packages give the windows' module
# its libraries, and `apt-get remove` leaves no file of the package.
# Needs root (debootstrap, chroot), or sudo without a password: without,
# it is skipped (exit 77, tests/lib.sh).
# Usage: deb_install.sh PACKAGE.deb SITE ROOT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2> /dev/null; then exec sudo -n -E bash "$0" "$@"; fi
  skip "making a Debian root needs root, or sudo without a password"
fi
. "$here/../scripts/debian-root.sh"
deb=$(realpath "$1")
site=$(realpath "$2")
# Both set and read by scripts/debian-root.sh's functions.
# shellcheck disable=SC2034
mounted=()
root=""
trap release_root EXIT
debian_root "$3" || exit 1

log="$root.deb-install.log"
: > "$log"
quiet() { "$@" >> "$log" 2>&1 || { echo "failed: $*"; tail -20 "$log"; exit 1; }; }
apt_in_root() { quiet in_root env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }
apt_in_root update -qq
# A package left by an earlier run goes first.
if in_root dpkg -s quorvo > /dev/null 2>&1; then apt_in_root purge -y -qq quorvo; fi
# What the test itself uses: the manual's reader, the service manager's tools.
apt_in_root install -y -qq --no-install-recommends man-db systemd
in_root useradd -m owner 2> /dev/null

# The package, and what it pulls (its recommendations left out: the program
# runs without its windows).
cp "$deb" "$root/tmp/"
apt_in_root install -y -qq --no-install-recommends "/tmp/$(basename "$deb")"
silent() { "$@" > /dev/null 2>&1; }
# The package names of a field of the package's (Depends, Recommends).
names_of() { dpkg-deb --field "$deb" "$1" | tr ',' '\n' | sed 's/(.*//; s/ //g'; }
expect "the package is installed" silent in_root dpkg -s quorvo
for needed in $(names_of Depends); do
  expect "its dependency $needed was pulled" silent in_root dpkg -s "$needed"
done
version=$(in_root quorvo --version 2>&1)
expect "quorvo --version (got: $version)" grep -q "1\.0\.0" <<< "$version"
manual=$(in_root man -P cat quorvo 2> /dev/null)
expect "man quorvo shows the manual" grep -q "/auto" <<< "$manual"
# The manual names the package's paths: cron finds the program it names.
expect "the manual's cron example runs /usr/bin/quorvo" grep -qE "^ +15 3 \* \* \* /usr/bin/quorvo -q /auto" <<< "$manual"
expect "the manual names /usr/lib/systemd/user" grep -q "/usr/lib/systemd/user/quorvo.service" <<< "$manual"
expect "the manual names no /usr/local nor PREFIXE (got: $(grep -e PREFIXE -e /usr/local <<< "$manual"))" \
  sh -c "! printf '%s' \"\$1\" | grep -q -e PREFIXE -e /usr/local" - "$manual"
expect "the service's comment names /usr/lib/systemd/user" grep -q "(from /usr/lib/systemd/user)" \
  "$root/usr/lib/systemd/user/quorvo.service"
expect "the search script installed" test -s "$root/usr/share/quorvo/meta_r.txt"
expect "the windows' module installed" test -n "$(find "$root/usr/lib" -name quorvo-qt.so)"
expect "the desktop entry installed" test -s "$root/usr/share/applications/quorvo.desktop"

# An ordinary user's scheduled run on the example site, its settings in its home.
rm -rf "$root/home/owner/site"
cp -r "$site" "$root/home/owner/site"
mkdir -p "$root/home/owner/.config/quorvo"
settings_file "$root/home/owner/.config/quorvo/quorvo.INI" /home/owner/site
in_root chown -R owner:owner /home/owner
in_root setpriv --reuid=owner --regid=owner --init-groups env HOME=/home/owner PATH=/usr/bin:/bin \
  quorvo /auto > "$root.deb-run.log" 2>&1
status=$?
expect "quorvo /auto as the owner: exit 0 (got $status)" test $status -eq 0
for page in recent.htm all.htm search.htm; do
  expect "the run wrote $page" test -s "$root/home/owner/site/$page"
done

# The user's service manager looks where the package put the units.
paths=$(in_root setpriv --reuid=owner --regid=owner --init-groups env HOME=/home/owner \
  systemd-analyze --user unit-paths 2> /dev/null)
expect "the user's unit paths hold /usr/lib/systemd/user" grep -qx /usr/lib/systemd/user <<< "$paths"
expect "the timer is there" test -f "$root/usr/lib/systemd/user/quorvo.timer"
expect "the service runs the installed program" grep -q "^ExecStart=/usr/bin/quorvo /auto" \
  "$root/usr/lib/systemd/user/quorvo.service"

# With its recommendations, the windows' module finds every library it needs.
mapfile -t recommended < <(names_of Recommends)
apt_in_root install -y -qq "${recommended[@]}"
module=$(cd "$root" && find usr/lib -name quorvo-qt.so)
missing=$(in_root ldd "/$module" 2>&1 | grep "not found")
expect "the recommended packages give the windows' module its libraries (missing: $missing)" test -z "$missing"
expect "the recommended packages give Qt's French texts" test -s "$root/usr/share/qt6/translations/qtbase_fr.qm"

# Removed: not a file of the package left.
in_root dpkg -L quorvo > "$root.deb-files.txt"
apt_in_root remove -y -qq quorvo
left=""
while read -r path; do
  [ -d "$root$path" ] || [ ! -e "$root$path" ] || left="$left $path"
done < "$root.deb-files.txt"
expect "apt-get remove left no file of the package (left:$left)" test -z "$left"
expect "the package is gone" sh -c "! chroot '$root' dpkg -s quorvo 2> /dev/null | grep -q '^Status: install'"
echo "$(grep -c . "$root.deb-files.txt") paths in the package"
finish
