#!/usr/bin/env bash
# Builds quorvo (the release preset: the program alone, in build-release/) and
# runs it unattended on a copy of the bundled example site
# (build-release/example-site), with a settings file prepared beside the
# program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
scripts/build.sh release
build="build-release"

site="$PWD/$build/example-site"
rm -rf "$site"
cp -r examples/site "$site"
# Dates spread over the windows of the three pages.
touch -d "2 hours ago" "$site/voyages/2024/lisbonne.htm"
touch -d "1 day ago" "$site/voyages/rome.htm" "$site/recettes/boeuf.htm" "$site/recettes/crêpes.htm"
touch -d "3 days ago" "$site/recettes/tarte.htm" "$site/recettes/Copie de tarte.htm"
touch -d "10 days ago" "$site/plan.htm" "$site/images/galerie.htm"
touch -d "200 days ago" "$site/apropos.htm"
touch -d "400 days ago" "$site/voyages/paris.htm"
touch -d "800 days ago" "$site/archives/2019.htm"

# The settings file (Windows-1252, CR LF line ends, the base folder ending
# with a backslash), as the parameters dialog would save it.
. tests/lib.sh
settings_file "$build/quorvo.INI" "$site" PERSO=cgi-bin ACTIF=1 \
  "LIBRE=<CENTER>Le site de démonstration de Quorvo</CENTER>"

status=0
"$build/quorvo" /auto || status=$?
echo
echo "Pages written into $site:"
ls -l "$site"/recent.htm "$site"/all.htm "$site"/search.htm
exit $status
