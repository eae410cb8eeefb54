#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game in a window. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/build.sh"
exec "$root/build/bin/cindertrack" "$@"
