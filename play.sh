#!/usr/bin/env bash
# Installs what is missing, builds the game, and opens it in a window. Extra arguments go to the
# game (--verbose lets the sound libraries' own messages through).
# Online play talks to a race service started on this computer (scripts/local-service.sh);
# --service URL points the game at another one instead.
# Only the game, its pictures and sounds and the race service are built; ./test.sh builds the rest.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
step() { printf '==> %s\n' "$*"; }

step "Building the game and the race service"
"$root/scripts/build.sh" --play cindertrack ct2-service
for arg in "$@"; do
    case $arg in
    --service | --service=*)
        step "Starting the game"
        exec "$root/build/bin/cindertrack" "$@"
        ;;
    esac
done
# Without a service the game still plays; its online screens then say they cannot connect.
step "Starting the race service"
if service=$("$root/scripts/local-service.sh"); then
    step "Starting the game (race service at $service)"
    exec "$root/build/bin/cindertrack" --service "$service" "$@"
fi
step "Starting the game without online play"
exec "$root/build/bin/cindertrack" "$@"
