#!/usr/bin/env bash
# Measures the game in a real window under a virtual X server with Mesa's software renderer,
# from outside the game: CPU per drawn picture (from /proc, over ten seconds of a running scene),
# distinct pictures a second (comparing successive window grabs) and peak resident memory.
#
#   bench/window_frames.sh GAME WxH [SCENE] [-- extra game arguments]
#
# GAME is a cindertrack binary (an older build may be given for a before/after comparison); SCENE
# is "game" (a ten-car race on the autopilot, the default) or any scene name, such as "menu".
# Needs xvfb-run, xdotool and our grabber window_grab (built with the benchmarks; WINDOW_GRAB names
# another), which grabs the window through shared memory fast enough to see every picture at 1080p.
set -euo pipefail

game=${1:?usage: window_frames.sh GAME WxH [SCENE] [-- args]}
size=${2:?usage: window_frames.sh GAME WxH [SCENE] [-- args]}
scene=${3:-game}
shift $(( $# >= 3 ? 3 : 2 ))
[[ ${1:-} == -- ]] && shift
extra=("$@")
grabber=${WINDOW_GRAB:-$(cd "$(dirname "$0")/.." && pwd)/build/bin/window_grab}
[[ -x $grabber ]] || { echo "window_frames.sh: no grabber at $grabber (build window_grab)" >&2; exit 1; }

inner() {
  local data out pid
  data=$(mktemp -d)
  out=$data/trace.txt
  SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$game" --data-dir "$data" --scene "$scene" --autopilot --seed 7 \
    --set NoOppSingle=9 --set NoLapsSingle=30 --set ShowAds=false --window "$size" --frames 900 --trace "${extra[@]}" >"$out" 2>/dev/null &
  pid=$!
  sleep 6
  cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  local hz c0 c1 t0 t1
  hz=$(getconf CLK_TCK)
  c0=$(cpu); t0=$(date +%s.%N)
  sleep 10
  c1=$(cpu); t1=$(date +%s.%N)
  # Distinct pictures in four seconds of back-to-back grabs of the window.
  local window grabbed distinct grabs grab_secs
  window=$(xdotool search --name "Cindertrack 2" | head -1)
  grabbed=$("$grabber" "$window" 4)
  read -r _ distinct _ grabs _ grab_secs _ <<<"$grabbed"
  local peak
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  wait "$pid" || true
  local drawn
  drawn=$(grep -o 'drawn [0-9]* frames in [0-9.]* s' "$out" | tail -1 || true)
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" -v drawn="$drawn" -v grabs="$grabs" \
      -v distinct="$distinct" -v grab_secs="$grab_secs" -v peak="$peak" -v size="$size" -v scene="$scene" 'BEGIN {
    secs = t1 - t0; cpu = (c1 - c0) / hz
    # Builds without the closing line draw one picture a tick.
    rate = 30; if (drawn != "") { split(drawn, w, " "); if (w[5] > 0) rate = w[2] / w[5] }
    printf "%s %s: %.1f%% CPU, %.1f pictures/s drawn, %.2f ms CPU per picture, %d distinct of %d grabs in %.1f s (%.1f/s), peak RSS %.0f MB\n",
      scene, size, 100 * cpu / secs, rate, 1000 * cpu / secs / rate, distinct, grabs, grab_secs, distinct / grab_secs, peak / 1024
  }'
  rm -rf "$data"
}

export -f inner
export game size scene grabber
export extra_joined="${extra[*]:-}"
xvfb-run -a -s "-screen 0 2560x1600x24" bash -c "$(declare -f inner); extra=(${extra_joined}); inner"
