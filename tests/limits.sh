#!/usr/bin/env bash
# The machine's limits are the run's, never the site's: under a low limit on
# open files, a run writes the very pages a run without a limit writes, or
# stops (exit 1, "Ressources insuffisantes") leaving the pages as they were.
# Never pages that lack titles or folders. Sites: large pages with their
# title at the end (each held open while it is read) in folders, and one
# folder of 100,000 pages.
# A limit counts every file the process holds, those it was given included:
# the program runs under a limit with only its standard three open, whatever
# files ctest or the shell left open to this script.
# Usage: limits.sh QUORVO [--sanitized]
# The sanitized build runs the sites without a limit only. UBSan tells an
# object's type by reading it through a pipe it makes for each check it has
# not cached, two more files; when it cannot make one it reports an object
# of the wrong type ("member call on address ... which does not point to an
# object of type") and the build stops there. The program, as it should,
# keeps busy every file the limit leaves it, so at any limit a check may
# find none left for the pipe: seen at 8 on most runs, each report just
# after a pipe2() that failed with EMFILE, on objects of the right type (a
# list row's writer, a new thread's own state), ASan silent. The runs under
# a limit are the plain build's.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
limits=(6 12 32 48)
[ "${2:-}" = --sanitized ] && limits=()
export TZ=UTC LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
work=$(mktemp -d /tmp/quorvo-limits-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
export XDG_STATE_HOME="$work/state"  # the run log, kept out of the home
prog="$work/prog"
mkdir -p "$prog"
cp "$bin" "$prog/quorvo"
cp "$(dirname "$bin")/meta_r.txt" "$prog/"

# limited FILES COMMAND...: the command with at most FILES open files, its
# standard three included: those above them, given by the caller, closed.
limited() {
  local files="$1" fd
  shift
  (
    for fd in "/proc/$BASHPID/fd/"*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done
    ulimit -n "$files" && exec "$@"
  )
}
# A file this script holds, as a caller's would be: not the program's.
exec 7< /dev/null
expect "under a limit, the standard files alone are open (and ls's folder)" \
  [ "$(limited 8 ls /proc/self/fd | tr '\n' ' ')" = "0 1 2 3 " ]

# A written page less the footer's time of day, which may change between runs.
untimed() { sed 's/ &#224; [0-9]*:[0-9]* \/ / \/ /' "$1"; }

# Site one: 600 pages of 100 KB, their title after the filler, in 20
# folders, and 2,000 small pages in 20 more folders.
big="$work/big"
head -c 100000 /dev/zero | tr '\0' 'x' > "$work/filler"
for ((d = 0; d < 20; d++)); do
  mkdir -p "$big/large$d" "$big/small$d"
  for ((p = 0; p < 30; p++)); do
    { cat "$work/filler"; printf '\r\n<TITLE>Grande %d-%d</TITLE>\r\n' "$d" "$p"; } > "$big/large$d/page$p.htm"
  done
  (cd "$big/small$d" && seq 100 | sed 's/.*/<TITLE>Petite &<\/TITLE>/' | split -l 1 -a 3 --additional-suffix=.htm - p)
done
# Site two: one folder of 100,000 pages.
wide="$work/wide"
mkdir -p "$wide/pages"
(cd "$wide/pages" && seq 100000 | sed 's/.*/<TITLE>Page &<\/TITLE>/' | split -l 1 -a 5 --additional-suffix=.htm - p)

for site in "$big" "$wide"; do
  name=$(basename "$site")
  settings_file "$prog/quorvo.INI" "$site"
  # Twice: the second run counts the three pages the first one wrote.
  "$prog/quorvo" -q --no-cache /auto 2> "$work/log" && "$prog/quorvo" --no-cache /auto 2> "$work/log"
  expect "$name, no limit: exit 0" [ $? = 0 ]
  expect "$name, no limit: every page counted" \
    grep -q "  $(find "$site" -name '*.htm' | wc -l) pages compt" "$work/log"
  mkdir -p "$work/ref-$name"
  for page in recent all search; do untimed "$site/$page.htm" > "$work/ref-$name/$page"; done
  for files in "${limits[@]}"; do
    for page in recent all search; do cp "$site/$page.htm" "$work/$page.before"; done
    limited "$files" "$prog/quorvo" -q --no-cache /auto 2> "$work/log"
    status=$?
    if [ "$status" = 0 ]; then
      for page in recent all search; do
        expect "$name, ulimit -n $files: $page.htm as without a limit" \
          cmp -s <(untimed "$site/$page.htm") "$work/ref-$name/$page"
      done
      expect "$name, ulimit -n $files: no warning" [ ! -s "$work/log" ]
    else
      expect "$name, ulimit -n $files: exit 1 (got $status)" [ "$status" = 1 ]
      expect "$name, ulimit -n $files: the limit is named" grep -q "Ressources insuffisantes : " "$work/log"
      for page in recent all search; do
        expect "$name, ulimit -n $files: $page.htm untouched" cmp -s "$site/$page.htm" "$work/$page.before"
      done
    fi
    echo "$name, ulimit -n $files: exit $status"
  done
done
[ ${#limits[@]} = 0 ] && echo "sanitized build: no run under a limit (the plain build's test runs them)"
finish
