#!/usr/bin/env bash
# Times bulk changes on PostgreSQL for two builds of ct2-service, one after the other: the races
# tables as each build makes them, then N races inserted in one statement and a tenth of them
# removed in one statement, on a private server pinned to --db-cpus.
#
#   bench/load/bulk_insert.sh --before DIR --after DIR [--races 300000] [--limit 120] [--db-cpus 8-11]
#
# DIR holds a built ct2-service. A statement still running after --limit seconds is cancelled and
# reported as over the limit. Figures go to stdout as a Markdown table.
set -euo pipefail

before="" after="" races=300000 limit=120 db_cpus=8-11
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before=$2; shift 2 ;;
    --after) after=$2; shift 2 ;;
    --races) races=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --db-cpus) db_cpus=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$before/ct2-service" ] && [ -x "$after/ct2-service" ] || { echo "--before and --after need DIR/ct2-service" >&2; exit 2; }

work=$(mktemp -d /tmp/ct2-bulk-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
pg="$work/pg"
mkdir -p "$pg"
as=()
if [ "$(id -u)" -eq 0 ]; then chown nobody "$pg"; as=(runuser -u nobody --); fi
"${as[@]}" "$pg_bin/initdb" -D "$pg/data" -U ct2 -A trust -E UTF8 --no-sync >"$work/initdb.log"
taskset -c "$db_cpus" "${as[@]}" "$pg_bin/postgres" -D "$pg/data" -k "$pg" -p 25432 -c listen_addresses= \
  -c shared_buffers=512MB >"$work/postgres.log" 2>&1 &
pids+=($!)
until "$pg_bin/pg_isready" -q -h "$pg" -p 25432; do sleep 0.3; done
psql_run() { psql -q -v ON_ERROR_STOP=1 -h "$pg" -p 25432 -U ct2 "$@"; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# make_tables BIN DATABASE: lets that build make its tables, then stops it.
make_tables() {
  "$1/ct2-service" --listen "127.0.0.1:$(free_port)" --db "postgresql://ct2@/$2?host=$pg&port=25432" \
    >"$work/$2.out" 2>"$work/$2.log" &
  local pid=$!
  for _ in $(seq 600); do grep -q listening "$work/$2.out" 2>/dev/null && break; sleep 0.2; done
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

# timed DATABASE SQL: seconds the statement took, or "over N s".
timed() {
  local started
  started=$(date +%s.%N)
  if psql_run -d "$1" -c "SET statement_timeout = '${limit}s'" -c "$2" >/dev/null 2>"$work/error"; then
    printf '%.1f s' "$(echo "$(date +%s.%N) - $started" | bc)"
  else
    echo "over $limit s"
  fi
}

echo "| service | $races races inserted in one statement | a tenth of them removed in one statement |"
echo "|---|---|---|"
for side in before after; do
  bin=$([ $side = before ] && echo "$before" || echo "$after")
  psql_run -d postgres -c "CREATE DATABASE bulk_$side"
  make_tables "$bin" "bulk_$side"
  psql_run -d "bulk_$side" -c "INSERT INTO accounts (id, token_hash, name, name_key) SELECT i, 'x', 'P' || i, 'p' || i FROM generate_series(1, 1000) AS i"
  insert=$(timed "bulk_$side" "INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number, seconds)
    SELECT 1 + i % 1000, 1 + i % 10, 10, 1 + i % 12, (60 + i % 240) || '.5', 1 + i % 2, 1 + i % 4, 7, 60.5 + i % 240
    FROM generate_series(1, $races) AS i")
  remove=$(timed "bulk_$side" "DELETE FROM races WHERE id % 10 = 3")
  echo "| $side | $insert | $remove |"
done
