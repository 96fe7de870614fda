#!/usr/bin/env bash
# Builds the unit tests with ThreadSanitizer (the tsan preset, build-tsan/:
# the unit tests alone, a minute to build) and runs them: any data race or
# lock-order fault among the run's threads fails the run (status 66), at its
# first report. A stage of scripts/test.sh; run it alone after touching
# util/threads.* or what the threads share.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build tsan
cmake --preset tsan > /dev/null
cmake --build --preset tsan
# ThreadSanitizer wants its program's memory where it expects it: a system
# that places mappings at random over a wider range than it knows (some
# newer kernels) makes it stop at once ("unexpected memory mapping"). Run
# without that placement when the system allows it (a container may not).
norandom=()
setarch "$(uname -m)" -R true 2> /dev/null && norandom=(setarch "$(uname -m)" -R)
TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" "${norandom[@]}" build-tsan/quorvo_tests --gtest_brief=1
