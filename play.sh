#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game in a window. Extra arguments go to the game.
# Online play talks to a race service started on this computer (scripts/local-service.sh);
# --service URL points the game at another one instead.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/build.sh"
for arg in "$@"; do
    case $arg in
    --service | --service=*) exec "$root/build/bin/cindertrack" "$@" ;;
    esac
done
# Without a service the game still plays; its online screens then say they cannot connect.
if service=$("$root/scripts/local-service.sh"); then
    exec "$root/build/bin/cindertrack" --service "$service" "$@"
fi
exec "$root/build/bin/cindertrack" "$@"
