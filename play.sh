#!/usr/bin/env bash
# Installs what is missing, builds the game, and opens it in a window. Extra arguments go to the
# game (--verbose lets the sound libraries' own messages through).
# Online play talks to a race service started on this computer (scripts/local-service.sh);
# --service URL points the game at another one instead.
# Only the game, its pictures and sounds and the race service are built; ./test.sh builds the rest.
# --web builds the game for web browsers instead and opens it, served by the local race service.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
step() { printf '==> %s\n' "$*"; }

if [[ ${1:-} == --web ]]; then
    step "Building the game for the web and the race service"
    "$root/scripts/build-web.sh" >/dev/null
    "$root/scripts/build.sh" ct2-service
    service=$("$root/scripts/local-service.sh")
    # A service started before the web build existed does not serve it yet.
    if [[ $(curl -s -o /dev/null -w '%{http_code}' "$service/play/") != 200 ]]; then
        "$root/scripts/local-service.sh" stop
        service=$("$root/scripts/local-service.sh")
    fi
    step "Opening $service/play/"
    if command -v xdg-open >/dev/null; then exec xdg-open "$service/play/"; fi
    echo "Open $service/play/ in a browser."
    exit 0
fi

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
