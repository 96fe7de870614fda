#!/usr/bin/env bash
# Faults on the real binary: broken settings, missing or odd folders and files,
# hostile names and trees, and runs killed at any moment. Each case checks the
# exit status, what the user is told and what is kept.
# Usage: faults.sh QUORVO HOLD_WRITE [--sanitized]
# HOLD_WRITE is the library that, preloaded, holds a run in the middle of a
# page (tests/hold_write.cc).
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
hold_write="$2"
sanitized="${3:-}"
work=$(mktemp -d /tmp/quorvo-faults-XXXXXX)
export XDG_CACHE_HOME="$work/cache"  # the titles cache, kept out of the home
export XDG_STATE_HOME="$work/state"  # the run log, kept out of the home
chmod 755 "$work"
trap 'chmod -R u+rwx "$work" 2> /dev/null; rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# A fresh case: program folder with the script, a small site, settings.
case_dir() {
  dir="$work/$1"
  prog="$dir/prog"
  site="$dir/site"
  mkdir -p "$prog" "$site/voyages"
  cp "$bin" "$prog/quorvo"
  cp "$(dirname "$bin")/meta_r.txt" "$prog/"
  printf '<TITLE>Rome</TITLE>\r\n' > "$site/voyages/rome.htm"
  printf '<TITLE>Plan</TITLE>\r\n' > "$site/plan.htm"
  settings_file "$prog/quorvo.INI" "$site"
}
run() {  # runs the case's program; sets status, its errors in $dir/err
  timeout 120 "$prog/quorvo" /auto > /dev/null 2> "$dir/err"
  status=$?
}
# hold_at SITE MARK: sets hold, the command start of a run that is held at its
# first write into a replacement in SITE, once MARK is made, until the file
# MARK.go exists. "${hold[@]}" PROGRAM &: $! is the program's own process.
hold_at() {
  rm -f "$2" "$2.go"
  hold=(env LD_PRELOAD="$hold_write" HOLD_IN="$(realpath "$1")" HOLD_MARK="$2" HOLD_RELEASE="$2.go"
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0")
}
# start_held FOLDER [PAGE]: starts the case's program, held at its first
# write into a replacement in FOLDER (of PAGE only, when given), and waits
# until it is held (or has ended); sets pid.
start_held() {
  hold_at "$1" "$dir/held"
  [ -n "${2:-}" ] && hold+=(HOLD_PAGE="$2")
  "${hold[@]}" "$prog/quorvo" /auto > /dev/null 2> "$dir/err" &
  pid=$!
  until [ -e "$dir/held" ] || ! kill -0 "$pid" 2> /dev/null; do sleep 0.01; done
}
complete() { [ -s "$1" ] && tail -c 9 "$1" | cmp -s - <(printf '</HTML>\r\n'); }
no_temp() { [ -z "$(find "$1" -name '.*.tmp' 2>/dev/null)" ]; }

# The base folder is missing, or is a file: refused before any page.
case_dir base-missing
settings_file "$prog/quorvo.INI" "$dir/nowhere"
run
expect "base missing: exit 2 (got $status)" [ "$status" = 2 ]
expect "base missing: message" grep -q "n'est pas juste" "$dir/err"
case_dir base-file
: > "$dir/afile"
settings_file "$prog/quorvo.INI" "$dir/afile"
run
expect "base is a file: exit 2 (got $status)" [ "$status" = 2 ]
expect "base is a file: untouched" [ ! -s "$dir/afile" ]

# An output name that is a folder: that page fails, the others are written.
case_dir output-dir
mkdir -p "$site/recent.htm"
run
expect "output is a folder: exit 1 (got $status)" [ "$status" = 1 ]
expect "output is a folder: message" grep -q "Je ne peux pas écrire le fichier: $site/recent.htm" "$dir/err"
expect "output is a folder: other pages" complete "$site/all.htm"
expect "output is a folder: search page" complete "$site/search.htm"
expect "output is a folder: no temporary file" no_temp "$site"

# A read-only previous page is replaced like any other (the folder decides).
case_dir read-only-page
printf 'old' > "$site/all.htm"
chmod 444 "$site/all.htm"
run
expect "read-only page: exit 0 (got $status)" [ "$status" = 0 ]
expect "read-only page: replaced" complete "$site/all.htm"

# Settings: a folder, binary garbage, 10 MB lines and CR-only line ends.
case_dir settings-dir
rm "$prog/quorvo.INI"
mkdir "$prog/quorvo.INI"
run
expect "settings folder: exit 2 (got $status)" [ "$status" = 2 ]
expect "settings folder: its own message" grep -q "Je ne peux pas lire le fichier des paramètres" "$dir/err"
expect "settings folder: names the file and the reason" grep -q "$prog/quorvo.INI: est un dossier" "$dir/err"
expect "settings folder: kept" [ -d "$prog/quorvo.INI" ]
expect "settings folder: no temporary file" no_temp "$prog"
case_dir settings-garbage
head -c 200000 /dev/urandom > "$prog/quorvo.INI"
run
expect "garbage settings: exit 2 (got $status)" [ "$status" = 2 ]
case_dir settings-long
{ printf 'LIBRE='; head -c 10000000 /dev/zero | tr '\0' 'x'; printf '\r'
  printf 'SEARCH=search.htm\rALL=all.htm\rNEWS=recent.htm\rREPERTOIRE=%s\\\rACTIF=0\r' "$site"; } > "$prog/quorvo.INI"
run
expect "10 MB line, CR ends: exit 2 (got $status)" [ "$status" = 2 ]
expect "10 MB line: names the line" grep -q "quorvo.INI, ligne 1 : la valeur de « LIBRE » dépasse 65 536 octets" "$dir/err"
expect "10 MB line: no page" [ ! -e "$site/all.htm" ]
case_dir settings-longest
{ printf 'LIBRE='; head -c 65536 /dev/zero | tr '\0' 'x'; printf '\r'
  printf 'SEARCH=search.htm\rALL=all.htm\rNEWS=recent.htm\rREPERTOIRE=%s\\\rACTIF=0\r' "$site"; } > "$prog/quorvo.INI"
run
expect "64 KiB line, CR ends: exit 0 (got $status)" [ "$status" = 0 ]
expect "64 KiB line, CR ends: pages" complete "$site/search.htm"
expect "64 KiB line: written under the title" [ "$(stat -c %s "$site/all.htm")" -gt 65536 ]

# The search script: missing, huge, binary.
case_dir script-missing
run
cp "$site/search.htm" "$dir/search.before"
rm "$prog/meta_r.txt" "$site/recent.htm" "$site/all.htm"
run
expect "script missing: exit 1 (got $status)" [ "$status" = 1 ]
expect "script missing: names where it looked" grep -q "^  $prog/meta_r.txt$" "$dir/err"
expect "script missing: the other place" grep -q "^  $dir/share/quorvo/meta_r.txt$" "$dir/err"
expect "script missing: says to reinstall" grep -q "apt install --reinstall quorvo" "$dir/err"
expect "script missing: the working search page kept" cmp -s "$site/search.htm" "$dir/search.before"
expect "script missing: the two other pages written" complete "$site/recent.htm"
expect "script missing: all pages written" complete "$site/all.htm"
case_dir script-huge
awk 'BEGIN { s = sprintf("%0200d", 0); for (i = 1; i <= 200000; i++) print "var line" i " = \"" s "\";" }' \
  > "$prog/meta_r.txt"
run
expect "huge script: exit 0 (got $status)" [ "$status" = 0 ]
expect "huge script: copied" [ "$(stat -c %s "$site/search.htm")" -gt 40000000 ]
case_dir script-binary
head -c 3000000 /dev/urandom > "$prog/meta_r.txt"
run
expect "binary script: exit 0 (got $status)" [ "$status" = 0 ]
expect "binary script: page complete" complete "$site/search.htm"

# Trees: a link loop, a dangling link and a FIFO named as pages, a tree 3,000
# levels deep, 50,000 entries in one folder, names that cannot be paths.
case_dir trees
ln -s .. "$site/voyages/up"
ln -s "$site/nothing.htm" "$site/dangling.htm"
mkfifo "$site/pipe.htm"
deep="$site/deep"
mkdir -p "$deep"
(cd "$deep" && chunk=$(printf 'd/%.0s' $(seq 1 100)) &&
  for _ in $(seq 1 30); do
    mkdir -p "$chunk" || break
    cd "$chunk" || break
  done
  printf '<TITLE>Fond</TITLE>' > fond.htm) 2> /dev/null
mkdir "$site/many"
(cd "$site/many" && seq -f 'p%g.htm' 1 50000 | xargs touch)
touch "$site/$(printf 'bad\xff.htm')" "$site/a:b.htm" "$site/$(printf 'ctl\x01.htm')"
run
# The deepest folders' path is too long for the host: they cannot be listed,
# so the run is partial.
expect "trees: exit 1 (got $status)" [ "$status" = 1 ]
expect "trees: the summary names what is missing" grep -q "ses pages manquent" "$dir/err"
expect "trees: loop warned" grep -q "lien vers un parent" "$dir/err"
expect "trees: FIFO and dangling link warned" [ "$(grep -c 'Ni fichier ni répertoire' "$dir/err")" -ge 2 ]
expect "trees: refused names warned once each" [ "$(grep -c 'Nom ignoré' "$dir/err")" = 3 ]
expect "trees: every page counted" grep -aq "nombre total de 5000[0-9] pages" "$site/recent.htm"
expect "trees: pages complete" complete "$site/search.htm"
expect "trees: the path too long for the host is told" grep -q "Nom de fichier trop long" "$dir/err"

# Permissions as an ordinary user has them (root reads every folder): the
# cases run as nobody when the tests run as root.
if [ "$(id -u)" = 0 ]; then
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  own() { chown -R 65534:65534 "$@"; }
else
  as_user() { "$@"; }
  own() { :; }
fi
user_run() {  # runs the case's program as the user; sets status
  as_user env ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
    timeout 120 "$prog/quorvo" /auto > /dev/null 2> "$dir/err"
  status=$?
}

# A base folder that cannot be listed: refused, the pages untouched.
case_dir base-unreadable
run
for page in recent all search; do cp "$site/$page.htm" "$dir/$page.before"; done
touch "$site/plan.htm"
own "$dir"
chmod 0300 "$site"
user_run
chmod 0755 "$site"
expect "unreadable base: exit 2 (got $status)" [ "$status" = 2 ]
expect "unreadable base: the path and the reason" grep -q "$site/: Permission refusée" "$dir/err"
expect "unreadable base: no lock warning" [ -z "$(grep "Verrou" "$dir/err")" ]
for page in recent all search; do
  expect "unreadable base: $page.htm untouched" cmp -s "$site/$page.htm" "$dir/$page.before"
done

# A base folder that can be read but not written: said once, of the folder,
# the pages untouched.
case_dir base-read-only
run
for page in recent all search; do cp "$site/$page.htm" "$dir/$page.before"; done
own "$dir"
chmod 0555 "$site"
user_run
chmod 0755 "$site"
expect "read-only base: exit 1 (got $status)" [ "$status" = 1 ]
expect "read-only base: said once, of the folder" \
  [ "$(grep -c "doit être accessible en écriture" "$dir/err")" = 1 ]
expect "read-only base: no message per page" [ -z "$(grep "Je ne peux pas écrire le fichier" "$dir/err")" ]
for page in recent all search; do
  expect "read-only base: $page.htm untouched" cmp -s "$site/$page.htm" "$dir/$page.before"
done

# No other thread can be started (a limit on the user's processes): the
# pages are read one at a time, the run ends 0.
case_dir no-threads
own "$dir"
# (The leak checker needs a thread of its own at the end: it is left out.)
as_user env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 120 prlimit --nproc=1 "$prog/quorvo" --no-cache \
  /auto > /dev/null 2> "$dir/err"
status=$?
expect "no threads: exit 0 (got $status)" [ "$status" = 0 ]
expect "no threads: every title" grep -q "Rome" "$site/all.htm"

# A subfolder that cannot be listed: the rest is written, the summary names
# it, exit 1.
case_dir sub-unreadable
own "$dir"
chmod 0300 "$site/voyages"
user_run
chmod 0755 "$site/voyages"
expect "unreadable subfolder: exit 1 (got $status)" [ "$status" = 1 ]
expect "unreadable subfolder: named in the summary" grep -q "ses pages manquent : $site/voyages" "$dir/err"
expect "unreadable subfolder: the other pages" grep -q "plan.htm" "$site/all.htm"

# A page that cannot be read: listed without its title, counted, exit 1.
case_dir page-unreadable
own "$dir"
chmod 0000 "$site/voyages/rome.htm"
user_run
expect "unreadable page: exit 1 (got $status)" [ "$status" = 1 ]
expect "unreadable page: counted in the summary" grep -q "1 page illisible" "$dir/err"
expect "unreadable page: still listed" grep -q "rome.htm" "$site/all.htm"

# Links: 17 levels where each folder holds two links to the next, and a link
# to / inside the site; each folder is walked once. The base folder / itself
# is refused.
case_dir links
mkdir -p "$site/l0"
for i in $(seq 1 17); do
  mkdir "$site/l$i"
  ln -s "../l$i" "$site/l$((i - 1))/a"
  ln -s "../l$i" "$site/l$((i - 1))/b"
done
printf '<TITLE>Fond</TITLE>' > "$site/l17/fond.htm"
run
expect "link lattice: exit 0 (got $status)" [ "$status" = 0 ]
expect "link lattice: the deep page listed once" [ "$(grep -c 'fond.htm' "$site/all.htm")" = 1 ]
expect "link lattice: every page counted once" grep -aq "nombre total de 3 pages" "$site/recent.htm"
settings_file "$prog/quorvo.INI" "/"
run
expect "base folder /: exit 2 (got $status)" [ "$status" = 2 ]
expect "base folder /: says why" grep -q "racine" "$dir/err"

# A page that never ends its title: 200 MB of zeros. Only its first MiB is
# read; under a memory limit the run still ends well.
case_dir sparse
printf '<TITLE>x' > "$site/sparse.htm"
truncate -s 200M "$site/sparse.htm"
if [ "$sanitized" = --sanitized ]; then
  run  # the sanitizer reserves more address space than any sane limit
else
  (ulimit -v 400000 && timeout 120 "$prog/quorvo" /auto > /dev/null 2> "$dir/err"); status=$?
fi
expect "sparse page: exit 0 (got $status)" [ "$status" = 0 ]
expect "sparse page: pages of a sane size" [ "$(stat -c %s "$site/search.htm")" -lt 200000 ]

# The base folder as a Linux user writes it, and without a separator: the
# same pages in the same place, no temporary file left.
case_dir base-endings
run
for page in recent all search; do cp "$site/$page.htm" "$dir/$page.first"; done
run
for page in recent all search; do cp "$site/$page.htm" "$dir/$page.before"; done
for base in "$site/" "$site"; do
  printf 'SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=%s\r\nACTIF=0\r\n' "$base" > "$prog/quorvo.INI"
  run
  expect "base folder $base: exit 0 (got $status)" [ "$status" = 0 ]
  for page in recent all search; do
    expect "base folder $base: $page.htm the same" cmp -s <(grep -v "Mis &#224; jour" "$site/$page.htm") \
      <(grep -v "Mis &#224; jour" "$dir/$page.before")
  done
  expect "base folder $base: no temporary file" no_temp "$dir"
  expect "base folder $base: nothing beside the site" [ ! -e "${site}recent.htm" ]
done

# Page names: outside the base folder, in a subfolder, two alike, a blank.
case_dir page-names
run
for page in recent all search; do cp "$site/$page.htm" "$dir/$page.before"; done
for names in "SEARCH=..\\escape\\x.htm" "NEWS=sub/new.htm" "SEARCH=all.htm" "ALL=all.htm "; do
  settings_file "$prog/quorvo.INI" "$site" "$names"
  run
  expect "page name $names: exit 2 (got $status)" [ "$status" = 2 ]
  expect "page name $names: said" grep -q "nom" "$dir/err"
done
expect "page names: nothing written outside" [ ! -e "$dir/escape" ]
expect "page names: no temporary file" no_temp "$dir"
for page in recent all search; do
  expect "page names: $page.htm untouched" cmp -s "$site/$page.htm" "$dir/$page.before"
done

# A page that is a link to a set-user-ID program: the new page is a plain
# file with the usual bits; the program is untouched. Site files that look
# like leftovers but are not of the program's own form stay.
case_dir link-page
printf 'x' > "$dir/program"
chmod 4755 "$dir/program"
ln -s "$dir/program" "$site/recent.htm"
printf 'mine' > "$site/.search.htm.tmp"
printf 'mine' > "$site/.all.htm.old.tmp"
printf 'left' > "$site/.all.htm.Ab12Cd.tmp"
run
expect "link page: exit 0 (got $status)" [ "$status" = 0 ]
expect "link page: a plain file now" [ -f "$site/recent.htm" -a ! -L "$site/recent.htm" ]
expect "link page: no set-user-ID bit" [ "$(stat -c %a "$site/recent.htm")" = "$(printf '%o' $((0666 & ~0$(umask))))" ]
expect "link page: the program untouched" [ "$(cat "$dir/program")$(stat -c %a "$dir/program")" = "x4755" ]
expect "clean-up: other dot-files kept" [ -f "$site/.search.htm.tmp" -a -f "$site/.all.htm.old.tmp" ]
expect "clean-up: a leftover of its own form removed" [ ! -e "$site/.all.htm.Ab12Cd.tmp" ]

# Signals during a run: the replacement goes, the old page stays, 128 + N.
case_dir signals
run
for sig in TERM INT HUP; do
  for page in recent all search; do cp "$site/$page.htm" "$dir/$page.before"; done
  touch "$site/plan.htm"
  # The signal comes while a replacement is being written.
  start_held "$site"
  expect "SIG$sig: the run was held in a page" [ -e "$dir/held" ]
  kill -"$sig" "$pid"
  { wait "$pid"; } 2> /dev/null
  status=$?
  expect "SIG$sig: exit 128 + its number (got $status)" [ "$status" = $((128 + $(kill -l "$sig"))) ]
  expect "SIG$sig: no temporary file" no_temp "$site"
  for page in recent all search; do
    expect "SIG$sig: $page.htm complete" complete "$site/$page.htm"
  done
done

# Settings saved as UTF-8 by a Linux editor, with an accented base folder.
case_dir utf8-settings
mkdir -p "$dir/été"
mv "$site"/* "$dir/été/"
printf 'SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=%s/\r\nLIBRE=<B>Été</B>\r\nACTIF=0\r\n' \
  "$dir/été" > "$prog/quorvo.INI"
run
expect "UTF-8 settings: exit 0 (got $status)" [ "$status" = 0 ]
expect "UTF-8 settings: the text under the titles" grep -q "<B>&#201;t&#233;</B>" "$dir/été/all.htm"

# A settings file named on the command line in a folder that is not there:
# its own message, no folder made.
case_dir settings-nodir
timeout 60 "$prog/quorvo" --settings "$dir/nodir/sub/x.INI" /auto > /dev/null 2> "$dir/err"
status=$?
expect "settings in no folder: exit 2 (got $status)" [ "$status" = 2 ]
expect "settings in no folder: said, with the file" grep -q "Je ne peux pas créer le fichier des paramètres" "$dir/err"
expect "settings in no folder: the reason" grep -q "$dir/nodir/sub/x.INI: Fichier ou dossier inexistant" "$dir/err"
expect "settings in no folder: none made" [ ! -e "$dir/nodir" ]
timeout 60 "$prog/quorvo" -x /auto > /dev/null 2> "$dir/err"
status=$?
expect "unknown option: exit 2 (got $status)" [ "$status" = 2 ]
expect "unknown option: said, with the usage" grep -q "option inconnue : -x" "$dir/err"

# Runs killed (SIGKILL, as a power cut) while each page is being written: the
# page killed in is the previous one, whole; the others are the previous or
# the new one, complete; a completed rerun leaves no temporary file.
case_dir killed
"$(dirname "$bin")/make_site" "$site/big" --pages 20000 --size 2000 > /dev/null 2>&1 \
  || (mkdir -p "$site/big" && cd "$site/big" && for i in $(seq 1 20000); do printf '<TITLE>P</TITLE>' > "p$i.htm"; done)
run
for killed in recent all search; do
  for page in recent all search; do cp "$site/$page.htm" "$dir/$page.before"; done
  touch "$site/plan.htm"
  start_held "$site" "$killed.htm"
  expect "killed in $killed.htm: the run was held in that page" [ -e "$dir/held" ]
  kill -KILL "$pid"
  { wait "$pid"; } 2> /dev/null
  expect "killed in $killed.htm: that page is the previous one" cmp -s "$site/$killed.htm" "$dir/$killed.before"
  for page in recent all search; do
    expect "killed in $killed.htm: $page.htm complete" complete "$site/$page.htm"
  done
done
run
expect "rerun after kills: exit 0 (got $status)" [ "$status" = 0 ]
expect "rerun after kills: no temporary file" no_temp "$site"
expect "rerun after kills: settings kept" grep -q "ACTIF=0" "$prog/quorvo.INI"

# Two runs at once on one large site, from two settings files: the second
# waits for the first, both end with status 0, and each page equals what a
# single run writes. The clock is fixed so that the pages can be compared.
case_dir together
"$(dirname "$bin")/make_site" "$site/big" --pages 30000 --size 2000 > /dev/null 2>&1
mkdir -p "$dir/prog2"
cp "$bin" "$dir/prog2/quorvo"
cp "$(dirname "$bin")/meta_r.txt" "$dir/prog2/"
settings_file "$dir/prog2/quorvo.INI" "$site"
# libfaketime is preloaded; a sanitizer build must accept that.
fixed() {
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" TZ=UTC NO_FAKE_STAT=1 \
    faketime --exclude-monotonic "2024-03-06 15:30:00" "$@"
}
fixed "$prog/quorvo" /auto > /dev/null 2>&1  # the pages exist, and are counted, from now on
fixed "$prog/quorvo" /auto > /dev/null 2>&1
for page in recent all search; do cp "$site/$page.htm" "$dir/$page.single"; done
# The first is held in its first page until the second says it waits.
hold_at "$site" "$dir/held"
"${hold[@]}" TZ=UTC NO_FAKE_STAT=1 faketime --exclude-monotonic "2024-03-06 15:30:00" \
  "$prog/quorvo" /auto > /dev/null 2> "$dir/err1" &
first=$!
until [ -e "$dir/held" ] || ! kill -0 "$first" 2> /dev/null; do sleep 0.01; done
fixed "$dir/prog2/quorvo" /auto > /dev/null 2> "$dir/err2" &
second=$!
until grep -q "En attente" "$dir/err2" || ! kill -0 "$second" 2> /dev/null; do sleep 0.01; done
touch "$dir/held.go"
wait "$first"
status1=$?
wait "$second"
status2=$?
expect "two runs: both exit 0 (got $status1 and $status2)" [ "$status1 $status2" = "0 0" ]
grep -h "attente" "$dir/err1" "$dir/err2" | head -1 | sed 's/^/  /'
expect "two runs: the second waited for the first" grep -q "En attente d'une autre exécution" "$dir/err2"
expect "two runs: no message" [ -z "$(grep -h 'Quorvo :' "$dir/err1" "$dir/err2")" ]
for page in recent all search; do
  expect "two runs: $page.htm as a single run writes it" cmp -s "$site/$page.htm" "$dir/$page.single"
done
expect "two runs: no temporary file" no_temp "$site"

# A run that finds the site locked longer than it waits gives up, writes
# nothing and says why.
case_dir locked
run
for page in recent all search; do cp "$site/$page.htm" "$dir/$page.before"; done
touch "$site/plan.htm"
# The lock is held until the run has given up, however long that takes.
# shellcheck disable=SC2016  # $0 is the inner shell's
flock "$site" sh -c 'while [ ! -e "$0" ]; do sleep 0.05; done' "$dir/release" &
holder=$!
until ! flock -n "$site" true; do sleep 0.05; done
QUORVO_LOCK_WAIT=1 timeout 60 "$prog/quorvo" /auto > /dev/null 2> "$dir/err"
status=$?
touch "$dir/release"
wait "$holder"
expect "locked site: exit 2 (got $status)" [ "$status" = 2 ]
expect "locked site: says why" grep -q "Une autre exécution met encore à jour ce site après 1 s d'attente" "$dir/err"
for page in recent all search; do
  expect "locked site: $page.htm untouched" cmp -s "$site/$page.htm" "$dir/$page.before"
done

# A replaced page keeps its permission bits; a new one gets the usual mode.
case_dir modes
run
chmod 0664 "$site/recent.htm"
chmod 0640 "$site/all.htm"
rm "$site/search.htm"
umask_before=$(umask)
umask 027
run
umask "$umask_before"
expect "modes: exit 0 (got $status)" [ "$status" = 0 ]
expect "modes: group-writable page kept so" [ "$(stat -c %a "$site/recent.htm")" = 664 ]
expect "modes: private page kept so" [ "$(stat -c %a "$site/all.htm")" = 640 ]
expect "modes: new page under the umask" [ "$(stat -c %a "$site/search.htm")" = 640 ]

# A run killed while it writes the titles cache leaves its new file there;
# the next run that writes that cache takes it away.
case_dir cache-kill
run
touch "$site/plan.htm"
start_held "$XDG_CACHE_HOME/quorvo"
expect "cache kill: the run was held in the cache" [ -e "$dir/held" ]
kill -KILL "$pid"
{ wait "$pid"; } 2> /dev/null
expect "cache kill: the killed run left its new cache" [ -n "$(find "$XDG_CACHE_HOME/quorvo" -name '.*.tmp')" ]
run
expect "cache kill: the next run ends 0 (got $status)" [ "$status" = 0 ]
expect "cache kill: no leftover" no_temp "$XDG_CACHE_HOME/quorvo"

# A damaged cache of 1 GB, read under a limit on the address space: the cache
# costs a warning, the run goes on and writes every page.
if [ -z "$sanitized" ]; then  # the sanitizers need more room than any limit
  case_dir cache-huge
  run
  for c in "$XDG_CACHE_HOME/quorvo/"site-*.cache; do
    head -1 "$c" > "$dir/header" && cp "$dir/header" "$c" && truncate -s 1G "$c"
  done
  (ulimit -v 1500000 && exec timeout 120 "$prog/quorvo" /auto) > /dev/null 2> "$dir/err"
  status=$?
  expect "huge cache: exit 0 (got $status)" [ "$status" = 0 ]
  expect "huge cache: a warning" grep -q "Cache des titres inutilisable" "$dir/err"
  expect "huge cache: every title" grep -q "Rome" "$site/all.htm"
fi

finish
