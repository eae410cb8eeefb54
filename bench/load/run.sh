#!/usr/bin/env bash
# Measures two builds of ct2-service one after the other, on the same seeded databases, with
# independent load tools: wrk with the Lua scripts beside this file, and slow_clients.py.
#
#   bench/load/run.sh --before DIR --after DIR [--races 2000000] [--player-races 100000]
#                     [--seconds 15] [--mixed-seconds 60] [--only LIST]
#                     [--service-cpus 0-3] [--load-cpus 4-7] [--db-cpus 8-11]
#
# DIR holds a built ct2-service (build/bin). --only picks scenarios from
# "lists,mixed,slow,postgres" (default: all). Only one service runs at a time, the before one then
# the after one, each on a free port and pinned to --service-cpus, the load tools to --load-cpus,
# PostgreSQL to --db-cpus.
# Figures go to stdout as Markdown tables. Everything runs on loopback addresses, on databases in a
# temporary folder that is removed at the end; each load run is bounded in time and the script
# stops by itself.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
before="" after="" races=2000000 player_races=100000 seconds=15 mixed_seconds=60 only="lists,mixed,slow,postgres"
service_cpus=0-3 load_cpus=4-7 db_cpus=8-11
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before=$2; shift 2 ;;
    --after) after=$2; shift 2 ;;
    --races) races=$2; shift 2 ;;
    --player-races) player_races=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --mixed-seconds) mixed_seconds=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --service-cpus) service_cpus=$2; shift 2 ;;
    --load-cpus) load_cpus=$2; shift 2 ;;
    --db-cpus) db_cpus=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$before/ct2-service" ] && [ -x "$after/ct2-service" ] || { echo "--before and --after need DIR/ct2-service" >&2; exit 2; }
[ -x "$after/ct2-race" ] || { echo "the --after DIR needs ct2-race too, to record real runs" >&2; exit 2; }
command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 2; }
wants() { [[ ",$only," == *",$1,"* ]]; }

work=$(mktemp -d /tmp/ct2-load-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The new service's limits are switched off so that the load itself is measured, not refused.
unlimited=(--signups-per-hour 0 --creates-per-hour 0 --creates-per-address-per-hour 0 --recording-bytes-per-day 0)

# A port nobody listens on now.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_service NAME BIN_DIR DB PORT [CPUS] [OPTION...]: starts it and waits until it listens.
start_service() {
  local name=$1 bin=$2 db=$3 port=$4 cpus=$5
  shift 5
  local extra=("$@")
  [ "$bin" = "$after" ] && extra+=("${unlimited[@]}")
  local pin=()
  [ -n "$cpus" ] && pin=(taskset -c "$cpus")
  "${pin[@]}" "$bin/ct2-service" --listen "127.0.0.1:$port" --db "$db" "${extra[@]}" \
    >"$work/$name.out" 2>"$work/$name.log" &
  pids+=($!)
  local pid=$!
  for _ in $(seq 600); do
    grep -q listening "$work/$name.out" 2>/dev/null && { echo "$pid" >"$work/$name.pid"; return 0; }
    kill -0 "$pid" 2>/dev/null || { cat "$work/$name.log" >&2; return 1; }
    sleep 0.5
  done
  echo "$name did not start" >&2
  return 1
}
stop_service() {
  local pid
  pid=$(cat "$work/$1.pid")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# wrk_run SCRIPT PORT CONNECTIONS SECONDS [CPUS]: prints wrk's RESULT line.
wrk_run() {
  local script=$1 port=$2 connections=$3 duration=$4 cpus=${5:-$load_cpus}
  local threads=$((connections < 4 ? connections : 4))
  local pin=()
  [ -n "$cpus" ] && pin=(taskset -c "$cpus")
  "${pin[@]}" wrk -t"$threads" -c"$connections" -d"${duration}s" --timeout 10s -s "$here/$script" \
    "http://127.0.0.1:$port" | grep '^RESULT'
}
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }
row() {  # row LABEL RESULT_BEFORE RESULT_AFTER
  printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$1" \
    "$(field rps "$2")" "$(field p99_ms "$2")" "$(field non2xx "$2")/$(field socket_errors "$2")" \
    "$(field rps "$3")" "$(field p99_ms "$3")" "$(field non2xx "$3")/$(field socket_errors "$3")"
}
table_head() {
  echo
  echo "### $1"
  echo
  echo "| run | before req/s | before p99 ms | before non-2xx/socket errors | after req/s | after p99 ms | after non-2xx/socket errors |"
  echo "|---|---|---|---|---|---|---|"
}

# Seeding: the earlier service makes its tables, then SQL fills them, as years of play would: 1,000
# players with races on every track, track 3 holding $races races, and player "Heavy" $player_races.
seed_sql() {  # seed_sql sqlite|postgres
  local hex="'\\x312c322c2f'::bytea" series_races="generate_series(1, $races) AS i" series_player="generate_series(1, $player_races) AS i"
  if [ "$1" = sqlite ]; then
    cat <<SQL
BEGIN;
INSERT INTO accounts (id, token_hash, name, name_key, created)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
  SELECT i, 'seeded', 'Seed' || i, 'seed' || i, 0 FROM n;
INSERT INTO accounts (id, token_hash, name, name_key, created) VALUES (1001, 'seeded', 'Heavy', 'heavy', 0);
INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number, created)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $races)
  SELECT 1 + i % 1000, 3, 10, 1 + i % 12, printf('%.2f', 60 + (i * 37 % 24000) / 100.0), 1 + i % 2, 1 + i % 4, 1 + i % 99, 0 FROM n;
INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number, created)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $player_races)
  SELECT 1001, 1 + i % 10, 10, 1 + i % 12, printf('%.2f', 60 + (i * 53 % 24000) / 100.0), 1 + i % 2, 1 + i % 4, 7, 0 FROM n;
INSERT INTO recordings (race_id, data) SELECT id, X'312c322c2f' FROM races;
COMMIT;
SQL
  else
    cat <<SQL
\\o /dev/null
-- The counts are made once at the end: a trigger that counts race by race would make a seed of
-- millions of races in one statement take hours.
ALTER TABLE races DISABLE TRIGGER races_counted;
INSERT INTO accounts (id, token_hash, name, name_key) SELECT i, 'seeded', 'Seed' || i, 'seed' || i FROM generate_series(1, 1000) AS i;
INSERT INTO accounts (id, token_hash, name, name_key) VALUES (1001, 'seeded', 'Heavy', 'heavy');
SELECT setval(pg_get_serial_sequence('accounts', 'id'), 1001);
INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number)
  SELECT 1 + i % 1000, 3, 10, 1 + i % 12, to_char(60 + (i::bigint * 37 % 24000) / 100.0, 'FM999.00'), 1 + i % 2, 1 + i % 4, 1 + i % 99 FROM $series_races;
INSERT INTO races (account_id, track, num_laps, kart, timer, start_side, car_type, car_number)
  SELECT 1001, 1 + i % 10, 10, 1 + i % 12, to_char(60 + (i::bigint * 53 % 24000) / 100.0, 'FM999.00'), 1 + i % 2, 1 + i % 4, 7 FROM $series_player;
INSERT INTO recordings (race_id, data) SELECT id, $hex FROM races;
ALTER TABLE races ENABLE TRIGGER races_counted;
INSERT INTO track_race_counts SELECT track, num_laps, car_type, count(*) FROM races GROUP BY track, num_laps, car_type;
INSERT INTO player_race_counts SELECT account_id, num_laps, count(*) FROM races GROUP BY account_id, num_laps;
VACUUM ANALYZE;
SQL
  fi
}

# record_runs FILE: real runs for the writers to publish, "track class time base64" per line,
# recorded by ct2-race beside the new service (car 7, alone, from spot 1).
record_runs() {
  : >"$1"
  local track class code
  for track in 1 3 5 7 9; do
    for class in 1 4; do
      code=$([ $class = 1 ] && echo s || echo sprint)
      "$after/ct2-race" --track "$track" --class "$code" --record "$work/run.txt" >"$work/run.json"
      echo "$track $class $(sed -n 's/.*"final_time":\([0-9.]*\).*/\1/p' "$work/run.json") $(base64 -w0 "$work/run.txt")" >>"$1"
    done
  done
}

# signups PORT COUNT FILE: accounts for the writers, "id token" per line.
signups() {
  local port=$1 count=$2 file=$3
  : >"$file"
  for _ in $(seq "$count"); do
    curl -s -D "$work/headers" -X POST --data 'userid=0&game=User' "http://127.0.0.1:$port/cindertrack2/signup.php" >"$work/body"
    echo "$(cut -d, -f1 "$work/body") $(grep -i '^X-Account-Token:' "$work/headers" | tr -d '\r' | cut -d' ' -f2)" >>"$file"
  done
}

echo "# ct2-service before and after, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores"
echo
echo "Seeded: track 3 holds $races races, player Heavy $player_races, 1,000 other players; wrk with 64 connections, ${seconds} s a run."

# list_runs PORT SIDE: the list scenarios against one service, each wrk line into $work/SIDE-NAME.
# The deep pages are the page of race 1,000,000 and the last page; while 64 clients ask for deep
# fastest-first pages, 4 others probe page 1.
last_page=$(( (races + 4) / 5 ))
list_runs() {
  local port=$1 side=$2
  wrk_run getraces.lua "$port" 64 "$seconds" >"$work/$side-pages"
  PAGES=1 wrk_run getraces.lua "$port" 64 "$seconds" >"$work/$side-page1"
  FIRST_PAGE=200000 PAGES=1 wrk_run getraces.lua "$port" 64 "$seconds" >"$work/$side-page200000"
  FIRST_PAGE=$last_page PAGES=1 wrk_run getraces.lua "$port" 64 "$seconds" >"$work/$side-last"
  FIRST_PAGE=200000 PAGES=1 ORDER=fastest wrk_run getraces.lua "$port" 64 "$seconds" >"$work/$side-fastest200000"
  FIRST_PAGE=$last_page PAGES=1 ORDER=fastest wrk_run getraces.lua "$port" 64 "$seconds" >"$work/$side-fastest-last"
  FIRST_PAGE=200000 PAGES=1000 ORDER=fastest wrk_run getraces.lua "$port" 64 "$seconds" >"$work/$side-fastest-deep" &
  local deep=$!
  PAGES=1 wrk_run getraces.lua "$port" 4 "$seconds" >"$work/$side-probe"
  wait "$deep"
  wrk_run searchraces.lua "$port" 64 "$seconds" >"$work/$side-search"
  FIRST_PAGE=10000 PAGES=1 wrk_run searchraces.lua "$port" 64 "$seconds" >"$work/$side-search10000"
}
list_rows() {
  row "getraces.php, track 3, pages 1-20" "$(cat "$work/before-pages")" "$(cat "$work/after-pages")"
  row "getraces.php, track 3, page 1" "$(cat "$work/before-page1")" "$(cat "$work/after-page1")"
  row "getraces.php, track 3, page 200,000" "$(cat "$work/before-page200000")" "$(cat "$work/after-page200000")"
  row "getraces.php, track 3, last page ($last_page)" "$(cat "$work/before-last")" "$(cat "$work/after-last")"
  row "getraces.php, fastest first, page 200,000" "$(cat "$work/before-fastest200000")" "$(cat "$work/after-fastest200000")"
  row "getraces.php, fastest first, last page" "$(cat "$work/before-fastest-last")" "$(cat "$work/after-fastest-last")"
  row "getraces.php, page 1 (4 clients) while 64 ask for fastest-first pages 200,000-200,999" \
    "$(cat "$work/before-probe")" "$(cat "$work/after-probe")"
  row "searchraces.php, Heavy ($player_races races), pages 1-20" "$(cat "$work/before-search")" "$(cat "$work/after-search")"
  row "searchraces.php, Heavy, page 10,000" "$(cat "$work/before-search10000")" "$(cat "$work/after-search10000")"
}

if wants lists || wants mixed; then
  port=$(free_port)
  start_service seed-sqlite "$before" "sqlite:$work/seed.db" "$port" ""
  stop_service seed-sqlite
  seed_sql sqlite | sqlite3 "$work/seed.db"
  cp "$work/seed.db" "$work/before.db"
  cp "$work/seed.db" "$work/after.db"
  port=$(free_port)
  started=$(date +%s.%N)
  start_service after-sqlite "$after" "sqlite:$work/after.db" "$port" "$service_cpus"
  echo
  echo "The new service's first start on the seeded SQLite file (indexes, counts, places, name keys): $(printf '%.1f' "$(echo "$(date +%s.%N) - $started" | bc)") s."
  stop_service after-sqlite
fi

if wants lists; then
  for side in before after; do
    bin=$([ $side = before ] && echo "$before" || echo "$after")
    port=$(free_port)
    start_service "$side-sqlite" "$bin" "sqlite:$work/$side.db" "$port" "$service_cpus"
    list_runs "$port" "$side"
    stop_service "$side-sqlite"
  done
  table_head "SQLite, $races races on the track"
  list_rows
fi

if wants mixed; then
  echo
  echo "### SQLite, 64 mixed clients for ${mixed_seconds} s (56 reading getraces.php, 8 publishing real runs of about 17 KB with create.php)"
  echo
  echo "| service | reads req/s | read p99 ms | writes req/s | write p99 ms | 5xx and socket errors | largest WAL MB | WAL MB at the end | \"database is locked\" in the log |"
  echo "|---|---|---|---|---|---|---|---|---|"
  record_runs "$work/runs"
  for side in before after; do
    bin=$([ $side = before ] && echo "$before" || echo "$after")
    port=$(free_port)
    start_service "$side-sqlite" "$bin" "sqlite:$work/$side.db" "$port" "$service_cpus"
    signups "$port" 64 "$work/accounts-$side"
    wal="$work/$side.db-wal"
    ( largest=0; end=$(( $(date +%s) + mixed_seconds + 3 ));
      while [ "$(date +%s)" -lt "$end" ]; do
        size=$(stat -c %s "$wal" 2>/dev/null || echo 0); [ "$size" -gt "$largest" ] && largest=$size; sleep 0.5
      done; echo "$largest" >"$work/wal-$side" ) &
    watcher=$!
    ACCOUNTS="$work/accounts-$side" RUNS="$work/runs" wrk_run create.lua "$port" 8 "$mixed_seconds" >"$work/writes-$side" &
    writer=$!
    reads=$(wrk_run getraces.lua "$port" 56 "$mixed_seconds")
    wait "$writer"; writes=$(cat "$work/writes-$side")
    wait "$watcher"
    errors=$(( $(field non2xx "$reads") + $(field non2xx "$writes") + $(field socket_errors "$reads") + $(field socket_errors "$writes") ))
    printf '| %s | %s | %s | %s | %s | %s | %.1f | %.1f | %s |\n' "$side" "$(field rps "$reads")" "$(field p99_ms "$reads")" \
      "$(field rps "$writes")" "$(field p99_ms "$writes")" "$errors" \
      "$(echo "$(cat "$work/wal-$side") / 1048576" | bc -l)" "$(echo "$(stat -c %s "$wal" 2>/dev/null || echo 0) / 1048576" | bc -l)" \
      "$(grep -c 'database is locked' "$work/$side-sqlite.log" || true)"
    stop_service "$side-sqlite"
  done
fi

if wants slow; then
  echo
  echo "### 1,000 clients dripping a byte every 4 s and 10,000 idle connections, each from its own loopback address; one normal client meanwhile (SQLite, empty)"
  echo
  echo "| service | normal requests answered | failed | p50 ms | p99 ms | max ms | slow/idle connections open when measuring starts |"
  echo "|---|---|---|---|---|---|---|"
  for side in before after; do
    bin=$([ $side = before ] && echo "$before" || echo "$after")
    port=$(free_port)
    start_service "slow-$side" "$bin" "sqlite:$work/slow-$side.db" "$port" "$service_cpus"
    result=$(python3 "$here/slow_clients.py" --port "$port" --drip 1000 --idle 10000 --seconds 30 --warm-up 10 | grep '^RESULT')
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$side" "$(field answered "$result")" "$(field failed "$result")" \
      "$(field p50_ms "$result")" "$(field p99_ms "$result")" "$(field max_ms "$result")" "$(field open_at_start "$result")"
    stop_service "slow-$side"
  done
fi

if wants postgres; then
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  pg="$work/pg"
  mkdir -p "$pg"
  as=()
  if [ "$(id -u)" -eq 0 ]; then chown nobody "$pg"; as=(runuser -u nobody --); fi
  "${as[@]}" "$pg_bin/initdb" -D "$pg/data" -U ct2 -A trust -E UTF8 --no-sync >"$work/initdb.log"
  taskset -c "$db_cpus" "${as[@]}" "$pg_bin/postgres" -D "$pg/data" -k "$pg" -p 25431 -c listen_addresses= -c max_connections=300 \
    -c shared_buffers=512MB >"$work/postgres.log" 2>&1 &
  pids+=($!)
  until "$pg_bin/pg_isready" -q -h "$pg" -p 25431; do sleep 0.3; done
  psql_run() { psql -q -v ON_ERROR_STOP=1 -h "$pg" -p 25431 -U ct2 "$@"; }
  address() { echo "postgresql://ct2@/$1?host=$pg&port=25431"; }
  psql_run -d postgres -c "CREATE DATABASE seed"
  start_service seed-pg "$before" "$(address seed)" "$(free_port)" ""
  stop_service seed-pg
  seed_sql postgres | psql_run -d seed
  psql_run -d postgres -c "CREATE DATABASE races_before TEMPLATE seed" -c "CREATE DATABASE races_after TEMPLATE seed"
  port=$(free_port)
  started=$(date +%s.%N)
  start_service after-pg "$after" "$(address races_after)" "$port" "$service_cpus"
  echo
  echo "The new service's first start on the seeded PostgreSQL database: $(printf '%.1f' "$(echo "$(date +%s.%N) - $started" | bc)") s."
  stop_service after-pg
  # Measured as the databases stand once autovacuum has been by after the upgrade.
  psql_run -d races_after -c "VACUUM ANALYZE"
  for side in before after; do
    bin=$([ $side = before ] && echo "$before" || echo "$after")
    port=$(free_port)
    start_service "$side-pg" "$bin" "$(address "races_$side")" "$port" "$service_cpus"
    list_runs "$port" "$side"
    stop_service "$side-pg"
  done
  table_head "PostgreSQL, $races races on the track"
  list_rows

  # One process against two on the same database, each process on two cores of its own as if on
  # its own machine, wrk on four others; PostgreSQL shares the rest.
  echo
  echo "### PostgreSQL, one service process against two on the same database (getraces.php, pages 1-20, 64 connections per process)"
  echo
  echo "| service | one process req/s | one process p99 ms | two processes req/s | two processes p99 ms | two / one |"
  echo "|---|---|---|---|---|---|"
  for side in before after; do
    bin=$([ $side = before ] && echo "$before" || echo "$after")
    port1=$(free_port)
    start_service "$side-pg-1" "$bin" "$(address "races_$side")" "$port1" 0-1
    port2=$(free_port)
    start_service "$side-pg-2" "$bin" "$(address "races_$side")" "$port2" 2-3
    one=$(wrk_run getraces.lua "$port1" 64 "$seconds" 4-7)
    wrk_run getraces.lua "$port2" 64 "$seconds" 8-9 >"$work/second-$side" &
    second=$!
    first=$(wrk_run getraces.lua "$port1" 64 "$seconds" 4-7)
    wait "$second"
    two_rps=$(( $(field requests "$first") + $(field requests "$(cat "$work/second-$side")") ))
    two_rps=$(echo "$two_rps / $seconds" | bc)
    p99=$(printf '%s / %s' "$(field p99_ms "$first")" "$(field p99_ms "$(cat "$work/second-$side")")")
    printf '| %s | %s | %s | %s | %s | %.2f |\n' "$side" "$(field rps "$one")" "$(field p99_ms "$one")" "$two_rps" "$p99" \
      "$(echo "$two_rps / $(field rps "$one")" | bc -l)"
    stop_service "$side-pg-1"
    stop_service "$side-pg-2"
  done
fi
