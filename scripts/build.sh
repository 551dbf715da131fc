#!/usr/bin/env bash
# Configures and builds into build/: every target, or the ones named (build.sh cc-check);
# the game alone with CC_TESTS=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCC_WERROR=$werror -DCC_TESTS=${CC_TESTS:-ON} ${CC_CMAKE_ARGS:-} >/dev/null
cmake --build build ${1:+--target "$@"}
