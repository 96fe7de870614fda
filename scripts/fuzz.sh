#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for
# SECONDS seconds (default 60) from the seed corpus in tests/fuzz/corpus.
# New inputs go to build-fuzz/corpus; a crash leaves its input in
# build-fuzz/crashes and fails the script: add it to the seed corpus once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
# clang comes from scripts/install-deps.sh fuzz.
cmake --preset fuzz > /dev/null
# The targets are the files tests/fuzz/fuzz_NAME.cc (CMakeLists.txt builds
# each one).
targets=()
for source in tests/fuzz/fuzz_*.cc; do
  name=${source#tests/fuzz/fuzz_}
  targets+=("${name%.cc}")
done
mkdir -p build-fuzz
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}" > build-fuzz/build.log 2>&1 \
  || { tail -n 40 build-fuzz/build.log; exit 1; }
mkdir -p build-fuzz/crashes
status=0
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  if "build-fuzz/fuzz_$t" "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" -max_total_time="$seconds" \
      -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/crashes/$t-" > "build-fuzz/$t.log" 2>&1; then
    runs=$(grep -a 'stat::number_of_executed_units' "build-fuzz/$t.log" | awk '{print $2}')
    echo "fuzz_$t: ${runs:-?} inputs in ${seconds}s, no crash"
  else
    echo "fuzz_$t: CRASH (see build-fuzz/$t.log and build-fuzz/crashes/)"
    tail -n 30 "build-fuzz/$t.log"
    status=1
  fi
done
exit $status
