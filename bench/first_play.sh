#!/usr/bin/env bash
# Times the first ./play.sh of a fresh clone, from nothing built to the game's window, under a
# virtual X server, without ccache, pinned to CORES:
#   bench/first_play.sh [CORES] [COMMIT]      (default cores 0-5, commit HEAD)
# Prints the machine's load average before and after (the figure grows with it), the time to the
# window, the build's own time and the sum of its steps, and the slowest steps from ninja's log.
# The local race service gets a free port and a data folder of its own, both gone afterwards.
# Needs xvfb-run and xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=${1:-0-5}
commit=${2:-HEAD}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git clone -q "$root" "$work/src"
git -C "$work/src" checkout -q "$(git -C "$root" rev-parse "$commit")"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

echo "commit $(git -C "$work/src" log -1 --format='%h %s' | cut -c1-72)"
echo "cores $cores, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
CCACHE_DISABLE=1 CT2_SERVICE_PORT=$port XDG_DATA_HOME=$work/data SRC=$work/src CORES=$cores \
    xvfb-run -a bash -c '
    start=$(date +%s.%N)
    taskset -c "$CORES" "$SRC/play.sh" --window 960x640 >"$SRC/play.log" 2>&1 &
    play=$!
    until xdotool search --name "Cindertrack 2" >/dev/null 2>&1; do
        kill -0 $play 2>/dev/null || { echo "play.sh ended without a window:"; tail -20 "$SRC/play.log"; exit 1; }
        sleep 0.05
    done
    printf "to the window: %.1f s\n" "$(echo "$(date +%s.%N) - $start" | bc)"
    kill $play
    wait $play 2>/dev/null || true
    "$SRC/scripts/local-service.sh" stop'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
# .ninja_log: start and end in milliseconds, then the output and the command's hash, one line for
# each output of a step.
awk 'NR > 1 && !seen[$5]++ { if ($2 > last) last = $2; sum += $2 - $1 }
     END { printf "build: %.1f s, its steps summed: %.1f s\n", last / 1000, sum / 1000 }' "$work/src/build/.ninja_log"
echo "slowest steps (seconds, start to end):"
awk 'NR > 1 && !seen[$5]++ { printf "%6.1f %6.1f-%-6.1f %s\n", ($2 - $1) / 1000, $1 / 1000, $2 / 1000, $4 }' \
    "$work/src/build/.ninja_log" | sort -rn | head -12
