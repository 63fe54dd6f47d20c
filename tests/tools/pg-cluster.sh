#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the account server's tests and benchmark.
#
#   pg-cluster.sh start ENVFILE   initdb + pg_ctl in a fresh temp folder, listening only on a unix
#                                 socket there; writes dir=, host=, port= and user= lines to
#                                 ENVFILE, or one unavailable= line saying why there is none
#   pg-cluster.sh restart ENVFILE stops it and starts it again with the same settings
#   pg-cluster.sh stop ENVFILE    stops it and removes the folder
#
# initdb refuses to run as root, so under root the cluster belongs to "nobody".
set -euo pipefail
command=${1:?start or stop}
envfile=${2:?the file that says where the cluster is}

case "$command" in
start)
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
        echo "unavailable=initdb and pg_ctl are not installed (scripts/setup.sh installs the postgresql package)" > "$envfile"
        echo "PostgreSQL is not installed: its tests will skip"
        exit 0
    fi
    dir=$(mktemp -d /tmp/sg-pg.XXXXXX)
    chmod 755 "$dir"
    user=$(id -un)
    run=()
    if [ "$(id -u)" = 0 ]; then
        user=nobody
        chown nobody "$dir"
        run=(runuser -u nobody --)
    fi
    "${run[@]}" "$bin/initdb" -D "$dir/data" -U "$user" -A trust -E UTF8 --locale=C --no-sync > "$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log"; rm -rf "$dir"; exit 1; }
    # Durability is not what these tests look at; a cluster that syncs nothing is much quicker.
    "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -s \
        -o "-c listen_addresses='' -k $dir -p 5432 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=400 -c shared_buffers=16MB" \
        start || { cat "$dir/server.log"; rm -rf "$dir"; exit 1; }
    printf 'dir=%s\nhost=%s\nport=5432\nuser=%s\n' "$dir" "$dir" "$user" > "$envfile"
    ;;
restart)
    dir=$(sed -n 's/^dir=//p' "$envfile")
    [ -n "$dir" ] || { echo "no cluster in $envfile" >&2; exit 1; }
    bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    run=()
    if [ "$(id -u)" = 0 ]; then run=(runuser -u nobody --); fi
    "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -s restart
    ;;
stop)
    [ -f "$envfile" ] || exit 0
    dir=$(sed -n 's/^dir=//p' "$envfile")
    rm -f "$envfile"
    [ -n "$dir" ] || exit 0
    bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    run=()
    if [ "$(id -u)" = 0 ]; then run=(runuser -u nobody --); fi
    "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -s stop || true
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|restart|stop ENVFILE" >&2
    exit 2
    ;;
esac
