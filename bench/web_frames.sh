#!/usr/bin/env bash
# Pictures a second of a ten-car race on the autopilot at 960 x 640: the desktop game in a window
# (Xvfb, Mesa's software renderer) and the web build in headless Chromium (its software WebGL),
# each alone and pinned to the same cores, one after the other; prints both and their ratio.
#
#   bench/web_frames.sh [CORES]        CORES for taskset, default 12,13
#
# CT2_GAME names the desktop game (default build/bin/cindertrack), CT2_WEB_BIN_DIR the web build
# (default build-web/bin), CT2_BENCH_TICKS the race's length in ticks (default 900, 30 s).
# Needs xvfb-run, Debian's chromium, and the browser tests' npm packages (tests/web, npm ci).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=${1:-12,13}
ticks=${CT2_BENCH_TICKS:-900}
game=${CT2_GAME:-$root/build/bin/cindertrack}
[[ -d $root/tests/web/node_modules/playwright-core ]] || { echo "web_frames.sh: run npm ci in tests/web first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate() { awk '{ printf "%d pictures in %.2f s = %.1f/s", $2, $5, $2 / $5 }'; }

native=$(taskset -c "$cores" xvfb-run -a env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$game" --data-dir "$work/data" \
    --window 960x640 --scene game --autopilot --seed 7 --set NoOppSingle=9 --set NoLapsSingle=30 --set ShowAds=false \
    --frames "$ticks" --trace 2>/dev/null | grep -o 'drawn [0-9]* frames in [0-9.]* s' | tail -1)

# Chromium and every process it starts run on the same cores.
printf '#!/bin/sh\nexec taskset -c %s %s "$@"\n' "$cores" "$(command -v chromium)" >"$work/chromium"
chmod +x "$work/chromium"
web=$(CT2_CHROMIUM=$work/chromium CT2_BENCH_TICKS=$ticks node "$root/bench/web_frames.mjs" | grep -o 'drawn [0-9]* frames in [0-9.]* s' | tail -1)

echo "desktop: $(rate <<<"$native")"
echo "browser: $(rate <<<"$web")"
awk -v a="$native" -v b="$web" 'BEGIN { split(a, n, " "); split(b, w, " ");
    printf "browser / desktop: %.2f\n", (w[2] / w[5]) / (n[2] / n[5]) }'
