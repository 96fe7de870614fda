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
export XDG_STATE_HOME="$work/state"  # the run log, kept out of the home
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
expect "the cache folder is made for its owner alone" [ "$(stat -c %a "$XDG_CACHE_HOME/quorvo")" = 700 ]
expect "the cache file is written for its owner alone" [ "$(stat -c %a "$cache")" = 600 ]

# Texts no page gives, written into the cache with its check line made right
# again (tests/poison_cache.mjs): the whole cache is refused, and rebuilt.
here=$(dirname "$0")
lacks() { ! grep -q "$1" "$2"; }
fresh_cache() {  # a cache just written by a run that read every page; sets cache, page, title, keywords
  rm -f "$XDG_CACHE_HOME/quorvo/"*.cache
  run
  cache=$(ls "$XDG_CACHE_HOME/quorvo/"*.cache)
  IFS=$'\t' read -r page _ title keywords < <(grep -a -m1 '^page' "$cache" | tr -d '\r' | iconv -f LATIN1 -t UTF-8)
}
fresh_cache
cp "$cache" "$work/right.cache"
node "$here/poison_cache.mjs" "$cache" "$page" "$title" "$keywords"
expect "a cache rewritten with its own texts is the same file" cmp -s "$cache" "$work/right.cache"
cp "$site/all.htm" "$work/all-before.htm"
cp "$site/search.htm" "$work/search-before.htm"
poisoned() {  # poisoned NAME TITLE KEYWORDS [LETTERS]
  local name="$1"
  shift
  fresh_cache
  node "$here/poison_cache.mjs" "$cache" "$page" "$@"
  run
  expect "$name: the run ends 0" [ $? = 0 ]
  expect "$name: a warning says the cache is unusable" grep -q "Cache des titres inutilisable (ligne" "$work/log"
  for kind in all search; do
    expect "$name: $kind.htm is the one read from the pages" \
      cmp -s <(untimed "$work/$kind-before.htm") <(untimed "$site/$kind.htm")
  done
  expect "$name: the cache is rebuilt" cmp -s "$cache" "$work/right.cache"
}
poisoned "markup in a title" "<script>alert(1)</script>" "" 10000
poisoned "a line break in keywords" "$title" 'un\nrecord'
poisoned "a reference to a line break in a title" 'Vrai titre&#10;p2.htm~Faux…' "$keywords"
poisoned "a blank at the end of keywords" "$title" "$keywords "
poisoned "a title of 10,000 characters" "" "" 10000
poisoned "a title of 50 MB" "" "" 50000000

# A cache someone else could have written is neither read nor written: a
# cache folder others may write, and (as another user) a cache planted in a
# shared folder, its titles made up.
if [ "$(id -u)" = 0 ]; then
  # Root ignores permissions: the other user's run is made as nobody, who
  # may read and write the site (before the cache: a change of rights is a
  # change of the pages' identities).
  chmod -R a+rwX "$prog" "$site"
  chmod a+x "$work"
  wait_for_tick
fi
fresh_cache
node "$here/poison_cache.mjs" "$cache" "$page" "Titre planté" "$keywords"
cp "$cache" "$work/planted.cache"
chmod 0777 "$XDG_CACHE_HOME/quorvo"
run
expect "a cache folder others may write: the run ends 0" [ $? = 0 ]
expect "a cache folder others may write: a warning names it" \
  grep -q "Cache des titres ignoré, ni lu ni écrit ($XDG_CACHE_HOME/quorvo : d'autres utilisateurs peuvent y écrire)" "$work/log"
expect "a cache folder others may write: its titles are not published" lacks "Titre plant" "$site/all.htm"
expect "a cache folder others may write: it is not written" cmp -s "$cache" "$work/planted.cache"
chmod 0700 "$XDG_CACHE_HOME/quorvo"
if [ "$(id -u)" = 0 ]; then
  shared="$work/shared"
  mkdir -p "$shared/quorvo"
  chmod 1777 "$shared"
  cp "$work/planted.cache" "$shared/quorvo/$(basename "$cache")"
  chmod 0644 "$shared/quorvo/"*.cache  # for all to read
  setpriv --reuid=65534 --regid=65534 --clear-groups env XDG_CACHE_HOME="$shared" "$prog/quorvo" -q /auto \
    2> "$work/log"
  expect "a cache planted by another user: the run ends 0" [ $? = 0 ]
  expect "a cache planted by another user: a warning names it" \
    grep -q "Cache des titres ignoré, ni lu ni écrit ($shared/quorvo : appartient à un autre utilisateur)" "$work/log"
  expect "a cache planted by another user: its titles are not published" lacks "Titre plant" "$site/all.htm"
fi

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
