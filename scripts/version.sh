#!/usr/bin/env bash
# Prints the program's version, as CMakeLists.txt's project() gives it: the
# one place the packaging scripts take it from.
set -euo pipefail
cd "$(dirname "$0")/.."
sed -n 's/^project(quorvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
