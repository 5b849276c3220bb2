#!/usr/bin/env bash
# A throw-away PostgreSQL from Debian's packages for the registry tests: its own data
# folder and socket under DIR, no TCP port, run as an ordinary user (nobody when started
# by root, since the server refuses to run as root).
#   scripts/test-postgresql.sh start DIR   prints the URL for RT593_TEST_POSTGRESQL_URL
#   scripts/test-postgresql.sh stop DIR
set -euo pipefail

action=${1:?start or stop}
dir=${2:?a folder for the server}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/pg_ctl" ] || { echo "test-postgresql: no PostgreSQL server (apt-get install postgresql)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case $action in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
  chmod 0700 "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U rt593 --auth=trust -E UTF8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  # The client (root or the user) reaches the socket through the folder.
  chmod 0711 "$dir"
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses= -c unix_socket_directories=$dir -c fsync=off -c max_connections=50" start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  echo "postgresql:///postgres?host=$dir&user=rt593"
  ;;
stop)
  as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  ;;
*)
  echo "test-postgresql: start or stop, not $action" >&2
  exit 2
  ;;
esac
