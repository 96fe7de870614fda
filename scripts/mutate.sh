#!/usr/bin/env bash
# The tests' own test: each mutation below breaks one rule a user relies on,
# in a scratch copy of the checkout (in /tmp; the checkout itself is never
# touched), and the tests that hold that rule must then fail. For each one
# it prints "caught by <test>" or "NOT caught"; exit 1 when one is not
# caught. It takes some minutes (two builds, one with ThreadSanitizer), so it
# is no part of scripts/test.sh: run it after changing the tests of these
# rules, or the rules themselves.
#
#   scripts/mutate.sh          every mutation
#   scripts/mutate.sh NAME...  those named
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

# One mutation a line, its fields parted by "|": name, file, the exact text
# replaced (once; "\n" for a line break), its replacement, what a user would
# see, the tests to run (unit:<gtest filter>, tsan:<gtest filter> or
# node:<test file>).
mutations() {
  cat << 'EOF'
session|app/session.h|ParametersDialog dialog_{fs_, program_, state_.settings, IsOwnOutput};|ParametersDialog dialog_{fs_, program_, state_.settings};|the form asks before replacing the program's own recent.htm|unit:SessionTest.*
read_error|pages/page_reading.cc|  if (page.failed()) {|  if (page.limited()) {|a page that fails to read partway: no warning, its half-read title listed|unit:PageReadingTest.*
read_bytes|pages/page_reading.h|kPageReadBytes = 1024 * 1024;|kPageReadBytes = 64 * 1024;|a title after the first 64 KiB of a page is lost|unit:PageReadingTest.*
typo|web/meta_r.txt|const allowsTypo = (word) => word.length >= 4;|const allowsTypo = (word) => word.length >= 5;|the search page no longer finds Rome for "rmoe"|node:web/search_engine.test.mjs
sitemap_limit|pages/sitemap.h|kSitemapLimit = 50000;|kSitemapLimit = 45000;|a site of 45,001 to 50,000 pages gets a sitemap cut into parts|unit:Sitemap*
leftovers|app/run.cc|return std::any_of(outputs.begin(), outputs.end(), [&](const OutputFile& o) { return o.Names(name, false); });|return false;|what a killed run left (".recent.htm.Ab12Cd.tmp"...) stays in the site|unit:RunOwnFilesTest.*:RunCacheTest.*
race|walk/walk.cc|      std::lock_guard lock(mutex_);\n      auto item = std::make_shared<Item>();|      auto item = std::make_shared<Item>();|a walk that lists folders ahead may lose or corrupt a folder's listing|tsan:Walk*
EOF
}

scratch=$(mktemp -d /tmp/quorvo-mutate.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
echo "scratch copy: $scratch/src"
mkdir "$scratch/src"
# The files of the checkout as they are now (committed or not), without its
# build trees.
git ls-files -z --cached --others --exclude-standard | tar -C "$source_dir" --null -T - -cf - | tar -C "$scratch/src" -xf -
cd "$scratch/src"

# Configures `preset` the first time (a file in the scratch folder tells:
# this runs in a subshell), then builds what its tests need.
build() {  # preset
  local preset=$1
  if [ ! -e "$scratch/configured-$preset" ]; then
    echo "   building ($preset)..." >&2
    # A mutation may well leave a warning (a parameter now unused): it is the
    # tests' failure that counts here, not the compiler's.
    cmake --preset "$preset" -DQUORVO_WERROR=OFF > "$scratch/build.log" 2>&1 || return 1
    touch "$scratch/configured-$preset"
  fi
  if [ "$preset" = tsan ]; then
    cmake --build --preset tsan > "$scratch/build.log" 2>&1 || return 1
  else
    cmake --build --preset "$preset" --target quorvo_tests > "$scratch/build.log" 2>&1 || return 1
  fi
}

# Replaces `from` by `to` in `file`, once; fails when `from` is not there
# (the code moved: the mutation must be written again).
apply() {  # file from to
  python3 - "$@" << 'EOF'
import sys
path, old, new = sys.argv[1], sys.argv[2].replace("\\n", "\n"), sys.argv[3].replace("\\n", "\n")
with open(path, "rb") as f:
    text = f.read().decode("latin-1")
if old not in text:
    sys.exit(f"{path}: the text to replace is no longer there: {old!r}")
with open(path, "wb") as f:
    f.write(text.replace(old, new, 1).encode("latin-1"))
EOF
}

# Runs `tests` and prints the names of those that failed, one a line.
failing() {  # tests
  local kind=${1%%:*} what=${1#*:} out=$scratch/tests.log
  case $kind in
    unit)
      build default || return 1
      build/quorvo_tests --gtest_filter="$what" > "$out" 2>&1 || true
      sed -n 's/^\[  FAILED  \] \([^ ]*\) (.*/\1/p' "$out" | sort -u
      ;;
    tsan)
      build tsan || return 1
      # As scripts/tsan.sh runs it: without random placement when allowed.
      local norandom=()
      setarch "$(uname -m)" -R true 2> /dev/null && norandom=(setarch "$(uname -m)" -R)
      TSAN_OPTIONS="halt_on_error=1 exitcode=66" "${norandom[@]}" build-tsan/quorvo_tests --gtest_filter="$what" \
        > "$out" 2>&1 && return 0
      if grep -q "ThreadSanitizer" "$out"; then
        echo "ThreadSanitizer in $(sed -n 's/^\[ RUN      \] //p' "$out" | tail -1)"
      else
        sed -n 's/^\[  FAILED  \] \([^ ]*\) (.*/\1/p' "$out" | sort -u
      fi
      ;;
    node)
      node --test "$what" > "$out" 2>&1 || true
      sed -n 's/^not ok [0-9]* - \(.*\)/\1/p' "$out" | sed "s|^|$what: |"
      ;;
  esac
}

status=0
while IFS='|' read -r name file from to seen tests; do
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  echo "== $name ($file): $seen"
  cp "$file" "$scratch/saved"
  if ! apply "$file" "$from" "$to"; then
    status=1
    continue
  fi
  if ! caught=$(failing "$tests"); then
    echo "   the build failed: $scratch/build.log"
    tail -20 "$scratch/build.log"
    caught=""
  fi
  cp "$scratch/saved" "$file"
  if [ -n "$caught" ]; then
    while IFS= read -r test; do echo "   caught by $test"; done <<< "$caught"
  else
    echo "   NOT caught"
    status=1
  fi
done < <(mutations)
exit $status
