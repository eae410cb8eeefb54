#!/usr/bin/env bash
# Installs what is missing and builds into build/: everything (game, tools, assets, tests), or
# only the targets named on the command line (scripts/build.sh cindertrack ct2-service).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Once configured, the build itself configures again whenever a CMakeLists.txt changes.
if [[ ! -f $root/build/build.ninja ]]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
