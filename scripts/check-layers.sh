#!/usr/bin/env bash
# Fails when a source file includes a folder that comes after its own in the
# layer order: util, platform, settings, walk, pages, app, then the front ends
# (gui, terminal, win32: none includes another), then main. The fakes of testing/
# are for tests only: no product file includes them.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# Each folder with its rank: a folder includes only those of lower rank.
layers="util:0 platform:1 settings:2 walk:3 pages:4 app:5 gui:6 terminal:6 win32:6 main:7 testing:6"
files=()
for layer in $layers; do
  for file in "${layer%%:*}"/*.h "${layer%%:*}"/*.cc; do [ -e "$file" ] && files+=("$file"); done
done
grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' "${files[@]}" /dev/null |
  awk -v count="${#files[@]}" -v layers="$layers" '
  BEGIN {
    n = split(layers, pairs, " ")
    for (i = 1; i <= n; i++) { split(pairs[i], pair, ":"); rank[pair[1]] = pair[2] }
  }
  {
    file = substr($0, 1, index($0, ":") - 1)
    line = substr($0, index($0, ":") + 1)
    split(file, parts, "/")
    own = parts[1]
    target = line
    sub(/^[^"]*"/, "", target)
    sub(/\/.*/, "", target)
    if (target == own) next
    if (target == "testing") {
      if (own != "testing" && file !~ /_test\.cc$/) { print file ": includes test code: " line; bad = 1 }
      next
    }
    if (!(target in rank) || rank[target] >= rank[own]) {
      print file ": " own " may not include " target "/: " line
      bad = 1
    }
  }
  END {
    if (!bad) print "layers: " count " files, every include looks down"
    exit bad
  }'
