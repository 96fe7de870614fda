#!/usr/bin/env bash
# Faults on the real binary: broken settings, missing or odd folders and files,
# hostile names and trees, and runs killed at any moment. Each case checks the
# exit status, what the user is told and what is kept.
# Usage: faults.sh QUORVO
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
work=$(mktemp -d /tmp/quorvo-faults-XXXXXX)
trap 'rm -rf "$work"' EXIT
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
run() {  # runs the case's program; sets status and err
  timeout 120 "$prog/quorvo" /auto > /dev/null 2> "$dir/err"
  status=$?
  err=$(cat "$dir/err")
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
expect "10 MB line, CR ends: exit 0 (got $status)" [ "$status" = 0 ]
expect "10 MB line, CR ends: pages" complete "$site/search.htm"
expect "10 MB line: written under the title" [ "$(stat -c %s "$site/all.htm")" -gt 10000000 ]

# The search script: missing, huge, binary.
case_dir script-missing
rm "$prog/meta_r.txt"
run
expect "script missing: exit 1 (got $status)" [ "$status" = 1 ]
expect "script missing: message" grep -q "Je ne trouve pas le fichier: $prog/meta_r.txt" "$dir/err"
expect "script missing: the other place" grep -q "ni: $dir/share/quorvo/meta_r.txt" "$dir/err"
expect "script missing: page complete" complete "$site/search.htm"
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
  for i in $(seq 1 30); do mkdir -p "$chunk" && cd "$chunk" || break; done
  printf '<TITLE>Fond</TITLE>' > fond.htm) 2> /dev/null
mkdir "$site/many"
(cd "$site/many" && seq -f 'p%g.htm' 1 50000 | xargs touch)
touch "$site/$(printf 'bad\xff.htm')" "$site/a:b.htm" "$site/$(printf 'ctl\x01.htm')"
run
expect "trees: exit 0 (got $status)" [ "$status" = 0 ]
expect "trees: loop warned" grep -q "lien vers un parent" "$dir/err"
expect "trees: FIFO and dangling link warned" [ "$(grep -c 'Ni fichier ni répertoire' "$dir/err")" -ge 2 ]
expect "trees: refused names warned once each" [ "$(grep -c 'Nom ignoré' "$dir/err")" = 3 ]
expect "trees: every page counted" grep -aq "nombre total de 5000[0-9] pages" "$site/recent.htm"
expect "trees: pages complete" complete "$site/search.htm"
expect "trees: the path too long for the host is told" grep -q "Nom de fichier trop long" "$dir/err"

# Runs killed at any moment: each page is the previous one or the new one,
# complete; a completed rerun leaves no temporary file.
case_dir killed
"$(dirname "$bin")/make_site" "$site/big" --pages 20000 --size 2000 > /dev/null 2>&1 \
  || (mkdir -p "$site/big" && cd "$site/big" && for i in $(seq 1 20000); do printf '<TITLE>P</TITLE>' > "p$i.htm"; done)
run
for page in recent all search; do cp "$site/$page.htm" "$dir/$page.before"; done
ok=1
for delay in 0.02 0.05 0.1 0.15 0.2 0.3 0.4 0.6 0.8 1.0 1.3 1.6; do
  touch "$site/plan.htm"
  "$prog/quorvo" /auto > /dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  for page in recent all search; do
    complete "$site/$page.htm" || { ok=0; echo "  after $delay s: $page.htm incomplete"; }
  done
done
expect "killed runs: pages always complete" [ "$ok" = 1 ]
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
fixed "$prog/quorvo" /auto > /dev/null 2> "$dir/err1" &
first=$!
fixed "$dir/prog2/quorvo" /auto > /dev/null 2> "$dir/err2" &
second=$!
wait "$first"
status1=$?
wait "$second"
status2=$?
expect "two runs: both exit 0 (got $status1 and $status2)" [ "$status1 $status2" = "0 0" ]
grep -h "attente" "$dir/err1" "$dir/err2" | head -1 | sed 's/^/  /'
expect "two runs: one waited for the other" grep -q "En attente d'une autre exécution" "$dir/err1" "$dir/err2"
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

finish
