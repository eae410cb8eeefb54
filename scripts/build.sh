#!/usr/bin/env bash
# Installs what is missing and builds into build/:
#   scripts/build.sh                          everything (game, tools, assets, tests, benchmarks)
#   scripts/build.sh --play TARGET...         only the targets named, with only what they need
#                                             installed (scripts/build.sh --play cindertrack ct2-service)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
play=
if [[ ${1:-} == --play ]]; then
    play=--play
    shift
fi
"$root/scripts/install-deps.sh" $play
# Once configured, the build itself configures again whenever a CMakeLists.txt changes. A tree
# configured for playing is built with line numbers only for the debugger, which compiles a
# quarter faster; it gets its tests, its benchmarks and full debug information (compiling it all
# again) when the whole is asked for.
cache=$root/build/CMakeCache.txt
if [[ ! -f $root/build/build.ninja ]]; then
    with=ON debug=full
    [[ -n $play ]] && with=OFF debug=lines
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCT2_BUILD_TESTS=$with -DCT2_BUILD_BENCH=$with -DCT2_DEBUG_INFO=$debug >/dev/null
elif [[ -z $play ]] && grep -q '^CT2_BUILD_TESTS:BOOL=OFF\|^CT2_BUILD_BENCH:BOOL=OFF\|^CT2_DEBUG_INFO:STRING=lines' "$cache"; then
    cmake "$root/build" -DCT2_BUILD_TESTS=ON -DCT2_BUILD_BENCH=ON -DCT2_DEBUG_INFO=full >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/build" -j "${CT2_JOBS:-$(nproc)}" "${targets[@]}"
