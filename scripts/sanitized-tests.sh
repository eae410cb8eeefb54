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
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/leak-suppressions.txt
export SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# The tests that open a real window under Xvfb run without the leak check: at quit SDL unloads the
# X11 and D-Bus libraries it loaded, and their caches are then reported from modules that no
# longer have a name to suppress them by. Everything else is checked for leaks too.
real_window='^(Window\.OpensUnderXvfb|Window\.SoundLibrariesStayQuiet|Window\.ARaceAtThirtyPicturesASecond|Window\.TheSoftwareRendererDrawsTheSameRace|Window\.WithoutAGraphicsProcessorTheSoftwareRendererIsTheDefault|Window\.TheSoftwareRendererDrawsNoFasterThanTheDisplay|OptionsProgram\.TheWindowOpensAsItWasLeft)'
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --test-dir "$dir" --output-on-failure -j "$jobs" -E "$real_window" "$@"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R "$real_window" "$@"
