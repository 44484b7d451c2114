#!/usr/bin/env bash
# A local scale-out: one PostgreSQL cluster, N storyserver processes on it, HAProxy in front of them.
#   tools/cluster.sh start N [RUN_DIR]   prints the balancer's URL and the servers' pids
#   tools/cluster.sh stop [RUN_DIR]
# The database password is made at start, kept in RUN_DIR/pgpass (mode 0600) and reaches the servers as
# PGPASSFILE, never on a command line or in a log. Placement (taskset lists): CLUSTER_CPUS pins every part;
# CLUSTER_DB_CPUS the database, CLUSTER_BALANCER_CPUS HAProxy, CLUSTER_SERVER_CPUS the servers (several lists
# separated by spaces: server i takes list i, round the lists). The servers run with tools/cluster_config.json
# (no test caps: the balancer is one address to them) unless CLUSTER_CONFIG names another, and the database
# with tools/cluster_postgresql.conf unless CLUSTER_PG_CONF does.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:-}
shift || true

pgbin() {
  local dir
  dir=$(pg_config --bindir 2>/dev/null || true)
  [ -x "$dir/pg_ctl" ] || dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  echo "$dir"
}

as_pg() { # command... : PostgreSQL's programs refuse root, so they run as the postgres user then
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

start() {
  local n=${1:?usage: cluster.sh start N [RUN_DIR]} run=${2:-$ROOT/build/cluster}
  local bin server=${STORYSERVER:-$ROOT/build/release/bin/storyserver}
  bin=$(pgbin)
  [ -x "$server" ] || { echo "cluster: $server is not built (cmake --build build/release --target storyserver)" >&2; exit 1; }
  command -v haproxy >/dev/null || { echo "cluster: haproxy is not installed (./dev setup)" >&2; exit 1; }
  [ -f "$run/haproxy.pid" ] && stop "$run"
  rm -rf "$run" && mkdir -p "$run/logs" && chmod 0777 "$run" "$run/logs"
  local password pgport
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  pgport=$(free_port)
  umask 077
  printf '%s\n' "$password" >"$run/pw"
  printf '127.0.0.1:%s:*:story:%s\n' "$pgport" "$password" >"$run/pgpass"
  umask 022
  [ "$(id -u)" -eq 0 ] && chown postgres "$run/pw"
  as_pg "$bin/initdb" -D "$run/pg" -U story --pwfile "$run/pw" -A scram-sha-256 >"$run/logs/initdb.log"
  rm -f "$run/pw"
  cat >>"$run/pg/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $pgport
unix_socket_directories = '$run/pg'
CONF
  cat "${CLUSTER_PG_CONF:-$ROOT/tools/cluster_postgresql.conf}" >>"$run/pg/postgresql.conf"
  local db_cpus=${CLUSTER_DB_CPUS:-${CLUSTER_CPUS:-}}
  if [ -n "$db_cpus" ]; then
    as_pg taskset -c "$db_cpus" "$bin/pg_ctl" -D "$run/pg" -l "$run/logs/postgres.log" -w start >/dev/null
  else
    as_pg "$bin/pg_ctl" -D "$run/pg" -l "$run/logs/postgres.log" -w start >/dev/null
  fi
  PGPASSFILE="$run/pgpass" "$bin/psql" -h 127.0.0.1 -p "$pgport" -U story -d postgres -qc "CREATE DATABASE story" >/dev/null
  local db="postgresql://story@127.0.0.1:$pgport/story"
  # Migrations run once, before any server takes calls (each server would also run them safely on start).
  PGPASSFILE="$run/pgpass" "$server" admin --db "$db" migrate >"$run/logs/migrate.log" 2>&1 || true

  local backends="" ports=() server_cpus
  read -r -a server_cpus <<<"${CLUSTER_SERVER_CPUS:-${CLUSTER_CPUS:-}}"
  for i in $(seq 1 "$n"); do
    local port
    port=$(free_port)
    ports+=("$port")
    local cmd=("$server" --db "$db" --listen "127.0.0.1:$port"
      --scripts "${CLUSTER_SCRIPTS:-$ROOT/tests/backend/fixtures/scripts}"
      --config "${CLUSTER_CONFIG:-$ROOT/tools/cluster_config.json}"
      ${CLUSTER_CONTENT:+--content "$CLUSTER_CONTENT"})
    if [ "${#server_cpus[@]}" -gt 0 ]; then
      cmd=(taskset -c "${server_cpus[$(((i - 1) % ${#server_cpus[@]}))]}" "${cmd[@]}")
    fi
    # taskset execs the server, so $! is the server's own pid.
    PGPASSFILE="$run/pgpass" "${cmd[@]}" >"$run/logs/server-$i.log" 2>&1 &
    echo $! >"$run/server-$i.pid"
    backends+="    server s$i 127.0.0.1:$port check inter 1s"$'\n'
  done
  for port in "${ports[@]}"; do
    for _ in $(seq 1 100); do
      curl -fs "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break
      sleep 0.1
    done
  done
  local lbport=${CLUSTER_PORT:-$(free_port)}
  cat >"$run/haproxy.cfg" <<CFG
global
    maxconn 8000
    nbthread ${CLUSTER_BALANCER_THREADS:-4}
defaults
    mode http
    option http-keep-alive
    timeout connect 2s
    timeout client 30s
    timeout server 30s
frontend story
    bind 127.0.0.1:$lbport
    default_backend servers
backend servers
    balance leastconn
    option httpchk GET /health
    http-reuse always
$backends
CFG
  local lb_cpus=${CLUSTER_BALANCER_CPUS:-${CLUSTER_CPUS:-}}
  if [ -n "$lb_cpus" ]; then
    taskset -c "$lb_cpus" haproxy -f "$run/haproxy.cfg" -D -p "$run/haproxy.pid"
  else
    haproxy -f "$run/haproxy.cfg" -D -p "$run/haproxy.pid"
  fi
  head -1 "$run/pg/postmaster.pid" >"$run/postgres.pid"
  echo "$db" >"$run/database"
  echo "cluster: http://127.0.0.1:$lbport ($n servers, PostgreSQL on port $pgport, run folder $run)"
  echo "cluster: server pids $(cat "$run"/server-*.pid | tr '\n' ' '), PostgreSQL pid $(cat "$run/postgres.pid")"
}

stop() {
  local run=${1:-$ROOT/build/cluster} bin
  bin=$(pgbin)
  [ -f "$run/haproxy.pid" ] && kill "$(cat "$run/haproxy.pid")" 2>/dev/null || true
  for f in "$run"/server-*.pid; do
    [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null || true
    rm -f "$f"
  done
  [ -d "$run/pg" ] && as_pg "$bin/pg_ctl" -D "$run/pg" -m fast -w stop >/dev/null 2>&1 || true
  rm -f "$run/haproxy.pid"
  echo "cluster: stopped ($run)"
}

case "$cmd" in
  start) start "$@" ;;
  stop) stop "$@" ;;
  *) echo "usage: tools/cluster.sh start N [RUN_DIR] | stop [RUN_DIR]" >&2; exit 2 ;;
esac
