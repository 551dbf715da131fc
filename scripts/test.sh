#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, a stage at a time:
#   1. the test suite of the normal build (build/);
#   2. the same suite built with clang's address and undefined-behaviour sanitizers,
#      leaks detected (build-asan/), and a headless autoplay run of 10 levels there;
#   3. 60 s of fuzzing for the scene loader and for picture decoding, 30 s for replay
#      records and for material and sound data, with the fuzz targets of that same
#      sanitizer build.
# Each build makes only what its stage runs (the cc-check target).
# Arguments go to the first ctest run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

stage() { printf '\n== %s\n' "$*"; }

stage "Dependencies"
bash scripts/install-deps.sh

stage "Build and test suite"
bash scripts/build.sh cc-check
(cd build && ctest --output-on-failure -j "$(nproc)" "$@")

stage "Sanitizer build and test suite"
# A folder configured with another compiler is made anew: CMake keeps the first one.
grep -qs '^CMAKE_CXX_COMPILER:.*clang' build-asan/CMakeCache.txt || rm -rf build-asan
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCC_FUZZ=ON >/dev/null
cmake --build build-asan --target cc-check
# Mesa's software driver keeps a few bytes in its own statics for the process's
# lifetime; EGL unloads the driver before the leak check, which would then see
# them as lost, with no frame left to name the driver by. Loading the driver
# up front keeps it mapped, so nothing needs hiding and a leak of ours still fails.
driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
sanitized=(env LIBGL_ALWAYS_SOFTWARE=1 LD_PRELOAD="$driver"
    ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
(cd build-asan && "${sanitized[@]}" ctest --output-on-failure -j "$(nproc)")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"${sanitized[@]}" build-asan/chromacannon --headless --autoplay --levels 10 --data-dir "$data" >"$data/run.log"
tail -n 1 "$data/run.log"

stage "Fuzzing (60 s for scenes and pictures, 30 s for records and asset data)"
python3 fuzz/make_picture_seeds.py build-asan/seeds-picture
fuzz() {
    local name=$1 seconds=$2
    shift 2
    mkdir -p "build-asan/corpus-$name"
    # New finds go to the first folder; a crash leaves its input in build-asan/.
    if ! "build-asan/cc-fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=build-asan/ "build-asan/corpus-$name" "$@" >"build-asan/$name.log" 2>&1; then
        tail -n 60 "build-asan/$name.log"
        echo "fuzzing $name failed; the input is in build-asan/"
        return 1
    fi
    tail -n 1 "build-asan/$name.log"
}
fuzz scene 60 -dict=fuzz/scene.dict assets/scenes assets/templates fuzz/regressions/scene
fuzz picture 60 -max_len=1048576 build-asan/seeds-picture fuzz/regressions/picture
fuzz replay 30 -max_len=65536 fuzz/regressions/replay
fuzz assets 30 -max_len=65536 -dict=fuzz/scene.dict assets/materials build/generated/sounds fuzz/regressions/assets
