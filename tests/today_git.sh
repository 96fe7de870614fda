#!/usr/bin/env bash
# A site kept in git, run with ACTUEL=1: a fresh clone gives every file the
# clone's time, yet the recent page lists only what the last commits
# changed; an edit not committed counts as changed now; without git on the
# path, one warning and the files' dates. The repository is made here, its
# commits dated years apart.
# Usage: today_git.sh QUORVO
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
export TZ=UTC LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
if ! command -v git > /dev/null; then
  skip "git is not installed"
fi
work=$(mktemp -d /tmp/quorvo-git-XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" HOME="$work/home"
mkdir -p "$HOME"
prog="$work/prog" origin="$work/origin" site="$work/site"
mkdir -p "$prog" "$origin/rubrique"
cp "$bin" "$prog/quorvo"
cp "$(dirname "$bin")/meta_r.txt" "$prog/"

# The history: everything in 2019, one page changed in 2022, two pages the
# day before the run (an .html page among them).
page() { printf '<HTML><HEAD><TITLE>%s</TITLE></HEAD><BODY>%s</BODY></HTML>\r\n' "$2" "$3" > "$origin/$1"; }
commit() {
  GIT_AUTHOR_DATE="$1" GIT_COMMITTER_DATE="$1" git -C "$origin" -c user.name=Site -c user.email=site@example.org \
    commit -q -m "$2"
}
git -C "$origin" init -q
page index.htm Accueil 1
page ancienne.htm Ancienne 1
page revue.htm Revue 1
page rubrique/vive.htm Vive 1
git -C "$origin" add -A && commit "2019-04-01T12:00:00Z" "Le site"
page revue.htm Revue 2
git -C "$origin" add -A && commit "2022-09-01T12:00:00Z" "La revue"
yesterday=$(date -u -d '-1 day' +%Y-%m-%dT%H:%M:%SZ)
page rubrique/vive.htm Vive 2
page rubrique/neuve.html Neuve 1
git -C "$origin" add -A && commit "$yesterday" "Du neuf"
git clone -q "$origin" "$site"

settings_file "$prog/quorvo.INI" "$site"
printf 'ACTUEL=1\r\nNOM=Mon site\r\nJOURS_TOUS=0\r\n' >> "$prog/quorvo.INI"
listed() { grep -o 'HREF="[^"]*"' "$site/recent.htm" | sed 's/HREF="//; s/"$//' | grep -v -e Javascript -e '^index' | sort | tr '\n' ' '; }
run() { "$prog/quorvo" /auto < /dev/null > /dev/null 2> "$work/log"; }

# A variable of git's pointing elsewhere is not followed.
GIT_DIR="$work/nowhere" GIT_WORK_TREE="$work" run
status=$?
expect "clone: exit 0 (got $status: $(cat "$work/log"))" [ "$status" = 0 ]
expect "clone: the recent page lists the last commit's pages (got: $(listed))" [ "$(listed)" = 'rubrique\neuve.html rubrique\vive.htm ' ]
expect "clone: no warning (got: $(grep Attention "$work/log"))" [ -z "$(grep Attention "$work/log")" ]
expect "clone: every page in the all-pages page (JOURS_TOUS=0), the 2022 one with its commit's date" grep -q '<TD>01.09.22</TD>' "$site/all.htm"
expect "clone: the site's name in the title" grep -q '<TITLE>Mon site &#8212; Nouvelles pages' "$site/recent.htm"

# An edit not committed: the page changed now.
printf '<HTML><HEAD><TITLE>Ancienne</TITLE></HEAD><BODY>2</BODY></HTML>\r\n' > "$site/ancienne.htm"
run
expect "edit: the page edited is listed (got: $(listed))" \
  [ "$(listed)" = 'ancienne.htm rubrique\neuve.html rubrique\vive.htm ' ]

# Without git: one warning, the files' dates (the clone's: every page).
mkdir -p "$work/bin"
PATH="$work/bin" run
expect "no git: one warning (got: $(grep -c Attention "$work/log"))" [ "$(grep -c Attention "$work/log")" = 1 ]
expect "no git: the warning says why" grep -q "git introuvable" "$work/log"
expect "no git: the files' dates (got: $(listed))" \
  [ "$(listed)" = 'ancienne.htm revue.htm rubrique\neuve.html rubrique\vive.htm ' ]

# Not a work tree: the summary says the files' dates are taken; no warning.
rm -rf "$site/.git"
run
expect "no work tree: the summary says so" grep -q "dates des fichiers : le r.*pertoire de base n'est pas dans un d" "$work/log"
expect "no work tree: no warning (got: $(grep Attention "$work/log"))" [ -z "$(grep Attention "$work/log")" ]
finish
