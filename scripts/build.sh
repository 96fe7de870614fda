#!/usr/bin/env bash
# Configures and builds one preset of CMakePresets.json: default (build/, with
# the tests and benchmarks), asan (build-asan/), fuzz (build-fuzz/) or release
# (build-release/, the program alone). The packages it needs come from
# scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset"
