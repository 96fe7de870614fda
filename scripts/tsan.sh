#!/usr/bin/env bash
# Builds the unit tests with ThreadSanitizer (the tsan preset, build-tsan/)
# and runs them: any data race or lock-order fault among the run's threads
# fails the run. Not part of scripts/test.sh (the build takes some minutes);
# run it after touching util/threads.* or what the threads share.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test
cmake --preset tsan > /dev/null
cmake --build --preset tsan
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/quorvo_tests --gtest_brief=1
