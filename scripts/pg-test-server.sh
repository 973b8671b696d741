#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests: in a temporary folder, reached only through a Unix
# socket in that folder, every local connection trusted.
#   scripts/pg-test-server.sh start FILE   starts one and writes its connection string into FILE
#   scripts/pg-test-server.sh stop FILE    stops the one FILE names and removes its folder
# initdb refuses to run as root: as root the cluster belongs to the user "nobody".
set -euo pipefail

action=${1:-}
file=${2:-}
if [[ -z "$action" || -z "$file" ]]; then
  echo "usage: $0 start|stop FILE" >&2
  exit 2
fi

bindir() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [[ -z "$d" || ! -x "$d/initdb" ]]; then
    echo "PostgreSQL's server programs are not installed (Debian package postgresql)." >&2
    exit 1
  fi
  echo "$d"
}

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

stop() {
  [[ -f "$file" ]] || return 0
  local dir
  dir=$(sed -n 's/^# folder //p' "$file")
  if [[ -n "$dir" && -d "$dir/data" ]]; then
    as_owner "$(bindir)/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [[ -n "$dir" && "$dir" == /tmp/tazuve-pg.* ]] && rm -rf "$dir"
  rm -f "$file"
}

case "$action" in
start)
  stop
  bin=$(bindir)
  dir=$(mktemp -d /tmp/tazuve-pg.XXXXXX)
  chmod 0700 "$dir"
  if [[ $(id -u) -eq 0 ]]; then chown nobody "$dir"; fi
  # The folder and its log go whatever happens to the start.
  trap 'if [[ ! -f "$file" ]]; then cat "$dir"/*.log >&2 2>/dev/null || true; rm -rf "$dir"; fi' EXIT
  as_owner "$bin/initdb" -D "$dir/data" -U tazuve --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
  # Speed over durability: the cluster lives for one test run.
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -t 60 \
    -o "-k $dir -c listen_addresses= -c fsync=off -c full_page_writes=off -c synchronous_commit=off -c max_connections=200" \
    start >/dev/null
  mkdir -p "$(dirname "$file")"
  printf '# folder %s\nhost=%s port=5432 user=tazuve dbname=postgres\n' "$dir" "$dir" >"$file.part"
  mv "$file.part" "$file"
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop FILE" >&2
  exit 2
  ;;
esac
