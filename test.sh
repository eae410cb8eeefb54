#!/usr/bin/env bash
# Runs every test from a clean clone: installs what is missing, builds, runs the test suite,
# then builds the web build and tests it in a headless browser.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/build.sh"
export SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)" "$@"
# The web build in a real browser (CT2_SKIP_WEB=1 leaves it out).
if [[ -z ${CT2_SKIP_WEB:-} ]]; then
    "$root/scripts/web/test-web.sh"
fi
