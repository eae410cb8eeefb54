#!/usr/bin/env bash
# The race service behind nginx set up as service/README.md shows (an upstream with keepalive,
# X-Forwarded-For passed on) and started with --trust-proxy: sign-ups are limited per player, not
# per proxy. 32 sign-ups from 32 players all succeed; 31 from one player meet the limit of 30 once.
# Usage: behind_nginx.sh CT2_SERVICE
set -euo pipefail
service_program=$1
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[[ -x $nginx ]] || { echo "SKIP: nginx is not installed (Debian package nginx-light)"; exit 77; }
command -v curl >/dev/null || { echo "SKIP: curl is not installed"; exit 77; }
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$service_program" --listen 127.0.0.1:0 --db "sqlite:$work/races.db" --trust-proxy 127.0.0.1 \
    --max-connections-per-address 0 >"$work/service.out" 2>"$work/service.err" &
pids+=($!)
for _ in $(seq 100); do grep -q "listening on" "$work/service.out" && break; sleep 0.05; done
service_port=$(grep -o '[0-9]*$' "$work/service.out") || fail "the service did not start: $(cat "$work/service.err")"

# A free port for nginx: bind port 0 once and take what the kernel gave.
proxy_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/nginx"
cat >"$work/nginx.conf" <<CONF
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events {}
http {
    access_log off;
    client_body_temp_path $work/nginx;
    proxy_temp_path $work/nginx;
    upstream ct2_service {
        server 127.0.0.1:$service_port;
        keepalive 32;
    }
    server {
        listen 127.0.0.1:$proxy_port;
        client_max_body_size 400k;
        location / {
            proxy_pass http://ct2_service;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
            proxy_set_header Host \$host;
            proxy_set_header X-Forwarded-For \$proxy_add_x_forwarded_for;
        }
    }
}
CONF
"$nginx" -p "$work" -c "$work/nginx.conf" 2>"$work/nginx.err" &
pids+=($!)
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$proxy_port/healthz" && break; sleep 0.05; done

# The player's own address as nginx would see it: the proxy adds its peer (here 127.0.0.1, itself
# trusted) after what the client sent.
signup() {
    curl -s -o /dev/null -w '%{http_code}\n' -H "X-Forwarded-For: $1" \
        --data 'userid=0&game=User' "http://127.0.0.1:$proxy_port/cindertrack2/signup.php"
}
many=$(for n in $(seq 32); do signup "203.0.113.$n"; done | sort | uniq -c | xargs)
[[ $many == "32 200" ]] || fail "32 sign-ups from 32 players: $many"
one=$(for _ in $(seq 31); do signup 198.51.100.7; done | sort | uniq -c | xargs)
[[ $one == "30 200 1 429" ]] || fail "31 sign-ups from one player: $one"
echo PASS
