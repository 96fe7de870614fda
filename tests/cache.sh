#!/usr/bin/env bash
# The titles cache on a generated site: after each round of random edits
# (content changed at the same size and the same date, a touch, a page
# renamed, replaced by a link, deleted, added, a folder renamed), a run that
# takes unchanged titles from the cache writes the very pages of a run that
# opens every page. Then a cache that cannot be used: a run goes on without it.
# Usage: cache.sh QUORVO MAKE_SITE [ROUNDS]
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
make_site="$2"
rounds="${3:-12}"
export TZ=UTC LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
work=$(mktemp -d /tmp/quorvo-cache-XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
prog="$work/prog"
site="$work/site"
mkdir -p "$prog"
cp "$bin" "$prog/quorvo"
cp "$(dirname "$bin")/meta_r.txt" "$prog/"
"$make_site" "$site" --pages 600 --per-dir 20 --fanout 4 --size 800 --days 200 --seed 5 > /dev/null
settings_file "$prog/quorvo.INI" "$site"
RANDOM=7

# A page of the site, at random (not one of the three written pages).
any_page() {
  local pages
  mapfile -t pages < <(find "$site" -name '*.htm' ! -name recent.htm ! -name all.htm ! -name search.htm | sort)
  echo "${pages[RANDOM % ${#pages[@]}]}"
}

# One random edit of the site.
edit() {
  local page other
  page=$(any_page)
  case $((RANDOM % 7)) in
    0)  # the title changed in place at the same size, the date put back to the nanosecond
      cp -p "$page" "$work/ref"
      local at
      at=$(grep -abo '<TITLE>' "$page" | head -1 | cut -d: -f1)
      [ -n "$at" ] && printf 'Z' | dd of="$page" bs=1 seek=$((at + 7)) conv=notrunc status=none
      touch -r "$work/ref" "$page" ;;
    1) touch "$page" ;;
    2) mv "$page" "${page%.htm}-moved.htm" ;;
    3) other=$(any_page); [ "$other" != "$page" ] && ln -sf "$other" "$page" ;;
    4) rm -f "$page" ;;
    5) printf '<HTML><HEAD><TITLE>Nouvelle %s</TITLE></HEAD></HTML>\r\n' "$RANDOM" > "$(dirname "$page")/new$RANDOM.htm" ;;
    6) local dir
      dir=$(dirname "$page")
      [ "$dir" != "$site" ] && mv "$dir" "$dir-renamed" ;;
  esac
}

# Waits until the file system's clock has passed every change made so far by
# more than the two-second tick a cache allows for: the cached titles of the
# pages edited are then kept, and their identities alone tell them changed.
wait_for_tick() {
  local probe="$work/probe" newest
  newest=$(find "$site" -printf '%C@\n' | sort -n | tail -1)
  while :; do
    touch "$probe"
    [ "$(awk -v a="$(find "$probe" -printf '%C@')" -v b="$newest" 'BEGIN { print (a - b > 2.5) }')" = 1 ] && break
    sleep 0.2
  done
}

run() { "$prog/quorvo" -q "$@" /auto 2> "$work/log"; }
# A written page less the footer's time of day, which may change between runs.
untimed() { sed 's/ &#224; [0-9]*:[0-9]* \/ / \/ /' "$1"; }

expect "a first run with an empty cache" run
expect "the cache is written" test -n "$(ls "$XDG_CACHE_HOME/quorvo/"*.cache 2> /dev/null)"
for ((round = 1; round <= rounds; round++)); do
  for ((k = RANDOM % 3; k >= 0; k--)); do edit; done
  wait_for_tick
  run
  status=$?
  mkdir -p "$work/cached"
  cp "$site"/{recent,all,search}.htm "$work/cached/"
  run --no-cache
  expect "round $round: both runs end 0" [ "$status-$?" = 0-0 ]
  for page in recent all search; do
    if cmp -s <(untimed "$work/cached/$page.htm") <(untimed "$site/$page.htm"); then
      pass
    else
      fail "round $round: $page.htm is the same with the cache"
      diff <(untimed "$work/cached/$page.htm" | tr '\r' '\n') <(untimed "$site/$page.htm" | tr '\r' '\n') | head -6
    fi
  done
done

# A cache that cannot be used, or written: the run goes on, reading every page.
cache=$(ls "$XDG_CACHE_HOME/quorvo/"*.cache)
cp "$site/all.htm" "$work/all-before.htm"
head -c 100 "$cache" > "$work/cut" && cp "$work/cut" "$cache"
run
expect "a truncated cache: the run ends 0" [ $? = 0 ]
expect "a truncated cache: a warning says so" grep -q "Cache des titres inutilisable" "$work/log"
expect "a truncated cache: the pages are the same" cmp -s <(untimed "$work/all-before.htm") <(untimed "$site/all.htm")
expect "a truncated cache: it is rebuilt" grep -q "^END" "$cache"
rm -rf "$XDG_CACHE_HOME"
mkdir -p "$XDG_CACHE_HOME"
chmod 0555 "$XDG_CACHE_HOME"
setpriv_run() {
  # Root ignores permissions: the unwritable folder is tried as nobody.
  if [ "$(id -u)" = 0 ]; then
    chmod -R a+rwX "$work/prog" "$site"
    chmod a+x "$work"
    setpriv --reuid=65534 --regid=65534 --clear-groups env XDG_CACHE_HOME="$XDG_CACHE_HOME" "$prog/quorvo" -q /auto 2> "$work/log"
  else
    run
  fi
}
setpriv_run
expect "an unwritable cache folder: the run ends 0" [ $? = 0 ]
expect "an unwritable cache folder: a warning says so" grep -q "Cache des titres non enregistr" "$work/log"
finish
