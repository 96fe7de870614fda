#!/usr/bin/env bash
# The program as a Linux user meets it: installed into a prefix the user
# cannot write, set up through the terminal form, then run as a scheduler
# runs it (no display, no terminal, a minimal PATH). Run as root, the user is
# an unprivileged one (root ignores permissions); run as another user, that
# user with the prefix made read-only.
# Usage: install.sh BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh"
build="$1"
work=$(mktemp -d /tmp/quorvo-install-XXXXXX)
trap 'chmod -R u+w "$work" 2> /dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
installed="bin/quorvo share/quorvo/meta_r.txt share/applications/quorvo.desktop
  share/icons/hicolor/scalable/apps/quorvo.svg share/man/man1/quorvo.1
  share/systemd/user/quorvo.service share/systemd/user/quorvo.timer"
for file in $installed; do
  expect "installed: $file" [ -f "$prefix/$file" ]
done
module=$(cd "$prefix" && find . -name quorvo-qt.so | sed 's|^\./||')
case "$module" in lib*/quorvo/quorvo-qt.so) module_place=right ;; *) module_place=wrong ;; esac
expect "installed: the windows' module under lib/ (got: $module)" [ "$module_place" = right ]
expect "the service runs the installed program" grep -q "ExecStart=$prefix/bin/quorvo /auto" \
  "$prefix/share/systemd/user/quorvo.service"
expect "the service names its manual" grep -q "Documentation=man:quorvo(1)" "$prefix/share/systemd/user/quorvo.service"
expect "the service's comment names the units' folder" grep -q "(from $prefix/share/systemd/user)" \
  "$prefix/share/systemd/user/quorvo.service"
# The manual names the installed paths: cron's example runs the program there.
manual="$prefix/share/man/man1/quorvo.1"
expect "the manual's cron example runs the installed program" grep -qF "15 3 * * * \\%$prefix/bin/quorvo \\-q /auto" \
  "$manual"
expect "the manual names the installed units" grep -qF "\\%$prefix/share/systemd/user/quorvo.service" "$manual"
expect "the manual names no other place (got: $(grep -n -e PREFIXE -e /usr/local "$manual"))" \
  sh -c "! grep -q -e PREFIXE -e /usr/local '$manual'"

home="$work/home"
site="$home/site"
mkdir -p "$site/voyages"
printf '<TITLE>Rome en \xc3\xa9t\xc3\xa9</TITLE>\r\n' > "$site/voyages/rome.htm"
printf '<TITLE>Plan</TITLE>\r\n' > "$site/plan.htm"
# A sanitizer build passes its settings on.
keep=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [ -n "${!name:-}" ] && keep+=("$name=${!name}")
done
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$home"
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
else
  chmod -R a-w "$prefix"
  as_user() { "$@"; }
fi
expect "the user cannot write the prefix" as_user sh -c "! touch '$prefix/bin/probe' 2> /dev/null"

# Set-up through the terminal form: base folder, then OK (which saves and runs).
printf '1\n\001\013%s/\no\n' "$site" |
  as_user env -i HOME="$home" PATH=/usr/bin:/bin TERM=xterm "${keep[@]}" \
    script -qec "$prefix/bin/quorvo" /dev/null > "$work/form.out" 2>&1
ini="$home/.config/quorvo/quorvo.INI"
expect "set-up: settings in the user's config folder" grep -qa "REPERTOIRE=$site\\\\" "$ini"
expect "set-up: nothing written into the prefix" [ ! -e "$prefix/bin/quorvo.INI" ]
expect "set-up: --help names that file" grep -q "$ini" <(as_user env -i HOME="$home" "$prefix/bin/quorvo" --help)

# As a scheduler runs it.
rm -f "$site/recent.htm" "$site/all.htm" "$site/search.htm"
as_user env -i HOME="$home" PATH=/usr/bin:/bin "${keep[@]}" setsid "$prefix/bin/quorvo" /auto \
  < /dev/null > "$work/run.log" 2>&1
status=$?
echo "  scheduled run's log:"
sed 's/^/    /' "$work/run.log"
expect "scheduled run: exit 0 (got $status)" [ "$status" = 0 ]
for page in recent all search; do
  expect "scheduled run: $page.htm written" grep -q "</HTML>" "$site/$page.htm"
done
expect "scheduled run: the search script from share/quorvo" grep -q "qv-query" "$site/search.htm"
expect "scheduled run: the log ends with the summary" grep -Eq "comptées? en" "$work/run.log"
expect "scheduled run: no library noise" [ -z "$(grep -v -e '^quorvo v' -e '^Résumé' -e '^  ' "$work/run.log")" ]
# With a display (Qt's offscreen one), the windows come from the installed module.
windowed() {
  as_user env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "${keep[@]}" "$1" /auto \
    < /dev/null > "$work/windowed.log" 2>&1
}
windowed "$prefix/bin/quorvo"
status=$?
expect "with a display: exit 0 (got $status)" [ "$status" = 0 ]
expect "with a display: the windows' module loaded ($(grep indisponibles "$work/windowed.log"))" \
  [ -z "$(grep -v -e '^quorvo v' -e '^Résumé' -e '^  ' "$work/windowed.log")" ]

# For one user alone: into ~/.local, stripped. The user's service manager
# looks in ~/.local/share/systemd/user (the unit paths of Debian's systemd for
# a user; systemd-analyze --user unit-paths prints them where it runs).
local="$home/.local"
cmake --install "$build" --prefix "$local" --strip > "$work/install-local.log" 2>&1 \
  || { cat "$work/install-local.log"; exit 1; }
[ "$(id -u)" = 0 ] && chown -R 65534:65534 "$local"
unit_paths="$home/.config/systemd/user /etc/systemd/user /run/systemd/user $home/.local/share/systemd/user
  /usr/local/share/systemd/user /usr/share/systemd/user /usr/local/lib/systemd/user /usr/lib/systemd/user"
if command -v systemd-analyze > /dev/null &&
    env -i HOME="$home" systemd-analyze --user unit-paths > "$work/unit-paths" 2> /dev/null; then
  unit_paths=$(cat "$work/unit-paths")
fi
found=""
for dir in $unit_paths; do
  [ -f "$dir/quorvo.timer" ] && [ "$dir" = "$local/share/systemd/user" ] && found="$dir"
done
expect "per-user install: the units where the user's service manager looks" [ -n "$found" ]
expect "per-user install: the service runs ~/.local/bin/quorvo" \
  grep -q "ExecStart=$local/bin/quorvo /auto" "$local/share/systemd/user/quorvo.service"
expect "per-user install: the program stripped" [ -z "$(readelf -S "$local/bin/quorvo" | grep -w symtab)" ]
expect "per-user install: the stripped program runs" as_user env -i HOME="$home" "$local/bin/quorvo" --version
windowed "$local/bin/quorvo"
expect "per-user install: the stripped program loads its windows ($(grep indisponibles "$work/windowed.log"))" \
  [ -z "$(grep -v -e '^quorvo v' -e '^Résumé' -e '^  ' "$work/windowed.log")" ]

# Uninstalling removes what the last install put, the service included.
cmake --build "$build" --target uninstall > "$work/uninstall.log" 2>&1 || cat "$work/uninstall.log"
for file in $installed; do
  expect "uninstalled: $file" [ ! -e "$local/$file" ]
done
expect "uninstalled: no folder of ours left" [ ! -e "$local/share/quorvo" ]
expect "uninstalled: no module folder left" [ ! -e "$local/$(dirname "$module")" ]

finish
