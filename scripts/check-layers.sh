#!/usr/bin/env bash
# Fails when a source file includes a folder that comes after its own in the
# layer order: util, platform, settings, walk, pages, app, then the front ends
# (gui, terminal, win32: none includes another), then main. The fakes of testing/
# are for tests only: no product file includes them.
set -uo pipefail
cd "$(dirname "$0")/.."
folders="util platform settings walk pages app gui terminal win32 main testing"
files=$(for dir in $folders; do ls "$dir"/*.h "$dir"/*.cc 2> /dev/null; done)
grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' $files /dev/null | awk -v count="$(echo "$files" | wc -l)" '
  BEGIN {
    split("util platform settings walk pages app gui terminal win32 main testing", names, " ")
    split("0 1 2 3 4 5 6 6 6 7 6", ranks, " ")
    for (i in names) rank[names[i]] = ranks[i]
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
