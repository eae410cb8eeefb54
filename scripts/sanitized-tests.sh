#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# (clang, with the coverage the fuzz targets need, so that scripts/fuzz.sh uses the same tree)
# and runs the whole test suite there: any finding ends its program and fails its test.
# JOBS=N sets the parallel jobs (default: every core), SANITIZE_BUILD=DIR another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${SANITIZE_BUILD:-$root/build-sanitize}
jobs=${JOBS:-$(nproc)}
"$root/scripts/install-deps.sh"
if [[ ! -f $dir/build.ninja ]]; then
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DCT2_SANITIZE=address,undefined -DCT2_FUZZ=ON "${launcher[@]}" >/dev/null
fi
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/leak-suppressions.txt
export SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
