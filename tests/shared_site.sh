#!/usr/bin/env bash
# A site in a folder every user may write in (0777), its owner's run after
# another user's: a link that user put there to the owner's private folder is
# not followed (a warning names it), one to that user's own page is; the pages
# replacing files that user planted, open to all, get the owner's usual mode.
# The owner and the other user are two unprivileged users (setpriv), as root
# ignores permissions; run as another user, the test is skipped.
# Usage: shared_site.sh QUORVO
set -uo pipefail
. "$(dirname "$0")/lib.sh"
bin="$1"
export TZ=UTC LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
if [ "$(id -u)" != 0 ]; then
  skip "only root can run the two users this test needs"
fi
owner=65534 other=65533
as_owner() { setpriv --reuid=$owner --regid=$owner --clear-groups "$@"; }
as_other() { setpriv --reuid=$other --regid=$other --clear-groups "$@"; }
work=$(mktemp -d /tmp/quorvo-shared-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
prog="$work/prog" site="$work/site" private="$work/private" theirs="$work/theirs"
mkdir -p "$prog" "$site" "$private" "$theirs" "$work/cache"
cp "$bin" "$prog/quorvo"
cp "$(dirname "$bin")/meta_r.txt" "$prog/"
printf '<HTML><HEAD><TITLE>Accueil</TITLE></HEAD></HTML>\r\n' > "$site/index.htm"
printf '<HTML><HEAD><TITLE>Titre priv\xe9</TITLE></HEAD></HTML>\r\n' > "$private/secret.htm"
printf '<HTML><HEAD><TITLE>Page de l'"'"'autre</TITLE></HEAD></HTML>\r\n' > "$theirs/page.htm"
settings_file "$prog/quorvo.INI" "$site"
chown -R $owner:$owner "$prog" "$site" "$private" "$work/cache"
chown -R $other:$other "$theirs"
chmod 0777 "$site"
chmod 0700 "$private"
umask 022
owner_run() {
  as_owner env XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" "$prog/quorvo" -q /auto > /dev/null 2> "$work/log"
}
lacks() { ! grep -q "$1" "$2"; }
mode_and_owner() { stat -c '%a %u' "$1"; }

expect "a first run of the owner ends 0" owner_run
# The other user: a link to the owner's private folder, one to a page of
# theirs, and each page the run wrote replaced by a copy open to all.
as_other ln -s "$private" "$site/leak"
as_other ln -s "$theirs/page.htm" "$site/autre.htm"
for page in recent all search; do
  as_other cp "$site/$page.htm" "$theirs/$page.copy"
  as_other rm -f "$site/$page.htm"
  as_other cp "$theirs/$page.copy" "$site/$page.htm"
  as_other chmod 0666 "$site/$page.htm"
done
expect "the planted all.htm is the other user's, open to all" [ "$(mode_and_owner "$site/all.htm")" = "666 $other" ]

owner_run
expect "the owner's run after the other's ends 0" [ $? = 0 ]
expect "the link to the private folder is told, and why" grep -qF \
  "Lien ignoré (son propriétaire n'est ni vous ni celui de sa cible) : $site/leak" "$work/log"
expect "one warning: the other user's link to a page of theirs is followed" [ "$(grep -c 'Lien ignor' "$work/log")" = 1 ]
for page in all search; do
  expect "$page.htm lacks the private page's title" lacks "Titre priv" "$site/$page.htm"
  expect "$page.htm lacks the private page's address" lacks "leak" "$site/$page.htm"
done
expect "all.htm lists the other user's page" grep -q "Page de l'autre" "$site/all.htm"
for page in recent all search; do
  expect "$page.htm is the owner's, in the usual mode" [ "$(mode_and_owner "$site/$page.htm")" = "644 $owner" ]
done
finish
