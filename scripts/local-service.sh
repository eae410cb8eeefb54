#!/usr/bin/env bash
# Makes sure the race service runs on this computer, so online play works on one machine:
# starts build/bin/ct2-service in the background unless it already answers, waits until it
# does, and prints its address. Races are kept in SQLite under the user's data folder.
#   scripts/local-service.sh          start (if needed) and print the address
#   scripts/local-service.sh stop     stop the service this script started
# CT2_SERVICE_PORT picks another port (default 8642), CT2_BIN_DIR another build. When the web
# build is there (scripts/build-web.sh; CT2_WEB_DIR names another), it is served at /play/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${CT2_BIN_DIR:-$root/build/bin}"
port="${CT2_SERVICE_PORT:-8642}"
url="http://127.0.0.1:$port"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Cindertrack/Cindertrack2/service"
pidfile="$data/ct2-service.pid"
log="$data/service.log"

# Whether a race service answers on the port: one list request, judged by its status line.
answers() {
    exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
    local body='CarType=5&CurrentTrack=1&NumLaps=10&Page=1' status=''
    printf 'POST /cindertrack2/getraces.php HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s' \
        "${#body}" "$body" >&3
    IFS= read -r -t 2 status <&3 || true
    exec 3>&-
    [[ $status == HTTP/1.?\ 200* ]]
}

ours() { [[ -f $pidfile ]] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

if [[ ${1:-} == stop ]]; then
    if ours; then kill "$(cat "$pidfile")"; fi
    rm -f "$pidfile"
    exit 0
fi

if answers 2>/dev/null; then
    echo "$url"
    exit 0
fi
if ours; then
    echo "local-service: ct2-service (pid $(cat "$pidfile")) runs but does not answer on port $port; see $log" >&2
    exit 1
fi
if [[ ! -x $bin/ct2-service ]]; then
    echo "local-service: $bin/ct2-service is not built yet; run scripts/build.sh" >&2
    exit 1
fi

mkdir -p "$data"
more=()
[[ -f $bin/assets/moregames/games.txt ]] && more=(--more-games "$bin/assets/moregames")
web=()
webdir="${CT2_WEB_DIR:-$root/build-web/bin}"
[[ -f $webdir/cindertrack.html ]] && web=(--web "$webdir")
nohup "$bin/ct2-service" --listen "127.0.0.1:$port" --db "sqlite:$data/races.db" "${more[@]}" "${web[@]}" >>"$log" 2>&1 &
echo $! >"$pidfile"
disown

for _ in $(seq 100); do
    if answers 2>/dev/null; then
        echo "$url"
        exit 0
    fi
    if ! ours; then break; fi
    sleep 0.1
done
echo "local-service: ct2-service did not start on port $port; see $log" >&2
exit 1
