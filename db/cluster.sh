#!/usr/bin/env bash
# Private PostgreSQL cluster holding the stand-in enterprise database.
#
#   cluster.sh init     DIR               create the cluster, roles, passwords and databases
#   cluster.sh start    DIR               start it (tolerates a stale postmaster.pid)
#   cluster.sh stop     DIR               stop it; no error when already stopped
#   cluster.sh remove   DIR               stop it and delete DIR
#   cluster.sh load     DIR [--scale N] [--anchor YYYY-MM-DD]
#                                         rebuild `zenta` with demo data at scale N
#   cluster.sh up       DIR [--scale N] [--anchor YYYY-MM-DD]
#                                         init/start/load as needed, print where the
#                                         connection text is (never the password itself)
#   cluster.sh conninfo DIR               print the connection text
#
# The demo data is dated relative to the anchor (default: today), so a report for the current
# day has rows; `up` reloads when the scale, the anchor or the schema files changed.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SCHEMA_DIR="$HERE/schema"

die() { echo "cluster.sh: $*" >&2; exit 1; }

usage() {
    sed -n '2,15p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[ $# -ge 2 ] || usage
CMD="$1"
DIR_ARG="$2"
shift 2

SCALE=1
ANCHOR=""
while [ $# -gt 0 ]; do
    case "$1" in
        --scale) [ $# -ge 2 ] || die "--scale needs a value"; SCALE="$2"; shift 2 ;;
        --scale=*) SCALE="${1#--scale=}"; shift ;;
        --anchor) [ $# -ge 2 ] || die "--anchor needs a value"; ANCHOR="$2"; shift 2 ;;
        --anchor=*) ANCHOR="${1#--anchor=}"; shift ;;
        *) die "unknown option: $1" ;;
    esac
done
[[ "$SCALE" =~ ^[1-9][0-9]{0,3}$ ]] || die "scale must be a whole number from 1 to 9999, got '$SCALE'"
if [ -n "$ANCHOR" ]; then
    if ! [[ "$ANCHOR" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || ! date -d "$ANCHOR" +%F >/dev/null 2>&1; then
        die "anchor must be a date YYYY-MM-DD, got '$ANCHOR'"
    fi
else
    ANCHOR="$(date +%F)"
fi

if [ ! -d "$DIR_ARG" ]; then
    case "$CMD" in
        stop|remove) exit 0 ;;
        conninfo|start|load) die "no cluster in $DIR_ARG" ;;
    esac
fi
mkdir -p "$DIR_ARG"
DIR="$(cd "$DIR_ARG" && pwd -P)"
DATA="$DIR/data"
SOCK="$DIR/socket"

PGBIN="$(find /usr/lib/postgresql -mindepth 2 -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$PGBIN" ] || [ ! -x "$PGBIN/initdb" ]; then
    die "PostgreSQL server binaries not found under /usr/lib/postgresql/*/bin (install postgresql)"
fi

# PostgreSQL refuses to run as root: the server then runs as the postgres OS user.
AS_SERVER=()
if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || die "running as root needs the 'postgres' OS user"
    # A root shell's PATH need not hold the sbin folders (su without -).
    RUNUSER="$(PATH="$PATH:/usr/sbin:/sbin" command -v runuser)" || die "running as root needs runuser (util-linux)"
    AS_SERVER=("$RUNUSER" -u postgres --)
fi

server() { "${AS_SERVER[@]}" "$@"; }

only_lock_file() {
    [ -z "$(find "$DIR" -mindepth 1 -maxdepth 1 ! -name .lock -print -quit)" ]
}

# Never touch (or leave a lock file in) a folder that holds something else.
if [ "$CMD" = remove ] && [ ! -f "$DATA/PG_VERSION" ] && [ ! -f "$DIR/port" ] && ! only_lock_file; then
    die "$DIR holds no cluster; not removing it"
fi

# One cluster.sh at a time per folder.
exec 9>"$DIR/.lock"
flock 9

port() { cat "$DIR/port"; }

admin_psql() {
    local db="$1"; shift
    PGPASSWORD="$(cat "$DIR/admin_password")" PGOPTIONS="-c client_min_messages=warning" "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 \
        -h "$SOCK" -p "$(port)" -U zenta_admin -d "$db" "$@"
}

random_text() {  # $1 = length, $2 = tr character class
    local out=""
    while [ ${#out} -lt "$1" ]; do
        out+="$(head -c 256 /dev/urandom | tr -dc "$2")"
    done
    printf '%s' "${out:0:$1}"
}

write_private() {  # $1 = file, stdin = content
    (umask 077; cat >"$1")
    chmod 600 "$1"
}

free_port() {
    local p
    for _ in $(seq 1 200); do
        p=$((20000 + $(od -An -N2 -tu2 /dev/urandom | tr -d ' ') % 30000))
        if ! ss -Htan "sport = :$p" 2>/dev/null | grep -q . \
            && ! ls /tmp/.s.PGSQL."$p" >/dev/null 2>&1; then
            echo "$p"; return 0
        fi
    done
    die "no free port found"
}

is_running() {
    [ -f "$DATA/PG_VERSION" ] && server "$PGBIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1 || return 1
    # A killed postmaster that nobody has reaped yet still answers kill -0.
    local pid
    pid="$(head -n 1 "$DATA/postmaster.pid" 2>/dev/null)"
    [ -n "$pid" ] && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != "Z" ]
}

schema_checksum() {
    cat "$SCHEMA_DIR"/*.sql | md5sum | cut -d' ' -f1
}

write_connection_files() {
    printf 'SERVER NAME=postgresql:///zenta?host=%s&port=%s\r\nUSER NAME=zenta_app\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n' \
        "$SOCK" "$(port)" "$(cat "$DIR/app_password")" | write_private "$DIR/connection.txt"
    printf '[database]\nrole_password=%s\n' "$(cat "$DIR/role_password")" | write_private "$DIR/desossa.conf"
}

cmd_init() {
    if [ -f "$DATA/PG_VERSION" ]; then return 0; fi
    only_lock_file || die "$DIR is not empty and holds no cluster"
    random_text 32 'A-Za-z0-9' | write_private "$DIR/admin_password"
    random_text 32 'A-Za-z0-9' | write_private "$DIR/app_password"
    random_text 29 'A-Z0-9' | write_private "$DIR/role_password"
    free_port >"$DIR/port"
    mkdir -p "$SOCK"
    chmod 755 "$DIR" "$SOCK"

    local pwfile="$DIR/.initdb_pw"
    cp "$DIR/admin_password" "$pwfile"
    if [ ${#AS_SERVER[@]} -gt 0 ]; then
        chown postgres: "$DIR" "$SOCK" "$pwfile"
        server test -x "$DIR" || die "the postgres OS user cannot reach $DIR (check the permissions of its parent folders)"
    fi
    local locale=C.UTF-8
    locale -a 2>/dev/null | grep -qi '^c\.utf-\?8$' || locale=C
    server "$PGBIN/initdb" -D "$DATA" -U zenta_admin --pwfile="$pwfile" --auth=scram-sha-256 \
        --encoding=UTF8 --locale="$locale" >"$DIR/initdb.log" 2>&1 \
        || { rm -f "$pwfile"; cat "$DIR/initdb.log" >&2; die "initdb failed"; }
    rm -f "$pwfile"

    # Throw-away demo/test data: durability is traded for loading speed.
    server tee -a "$DATA/postgresql.conf" >/dev/null <<EOF

# desossa private cluster
listen_addresses = ''
port = $(port)
unix_socket_directories = '$SOCK'
fsync = off
synchronous_commit = off
full_page_writes = off
max_wal_size = 4GB
checkpoint_timeout = 30min
shared_buffers = 256MB
work_mem = 32MB
maintenance_work_mem = 256MB
max_connections = 200
logging_collector = off
# Bound values stay out of the log even with statement logging on: the role password is one.
log_parameter_max_length = 0
log_parameter_max_length_on_error = 0
EOF
    printf 'local all all scram-sha-256\n' | server tee "$DATA/pg_hba.conf" >/dev/null
    rm -f "$DIR/schema.md5" "$DIR/scale" "$DIR/anchor"
    cmd_start
    admin_psql postgres <<EOF
CREATE ROLE zenta_user NOLOGIN;
CREATE ROLE zenta_app LOGIN PASSWORD '$(cat "$DIR/app_password")';
GRANT zenta_user TO zenta_app;
REVOKE ALL ON DATABASE postgres FROM PUBLIC;
EOF
    write_connection_files
}

cmd_start() {
    [ -f "$DATA/PG_VERSION" ] || die "no cluster in $DIR (run: cluster.sh init $DIR)"
    if is_running; then return 0; fi
    # A crash leaves postmaster.pid (and the socket lock) behind; pg_ctl said nothing runs.
    rm -f "$DATA/postmaster.pid" "$SOCK"/.s.PGSQL.*
    # The server must not inherit the lock descriptor, or it would hold the lock forever.
    server "$PGBIN/pg_ctl" -D "$DATA" -l "$DIR/server.log" -w -t 60 start >/dev/null 9>&- \
        || { tail -n 20 "$DIR/server.log" >&2; die "server did not start"; }
}

cmd_stop() {
    if [ -f "$DATA/PG_VERSION" ] && is_running; then
        server "$PGBIN/pg_ctl" -D "$DATA" -m fast -w -t 60 stop >/dev/null
    fi
    return 0
}

cmd_remove() {
    cmd_stop
    rm -rf "$DIR"
}

build_template() {
    admin_psql postgres <<EOF
DROP DATABASE IF EXISTS zenta WITH (FORCE);
UPDATE pg_database SET datistemplate = false, datallowconn = true WHERE datname = 'zenta_template';
DROP DATABASE IF EXISTS zenta_template WITH (FORCE);
CREATE DATABASE zenta_template;
EOF
    local f
    for f in "$SCHEMA_DIR"/*.sql; do
        admin_psql zenta_template -f "$f" >/dev/null || die "schema file $(basename "$f") failed"
    done
    # The role password reaches the server on stdin only; the database keeps its hash.
    admin_psql zenta_template -o /dev/null <<EOF
SELECT zenta_seg.define_senha_papel('$(cat "$DIR/role_password")');
EOF
    # Nobody connects to the template, so copying it never waits for a session to leave.
    admin_psql postgres -c "ALTER DATABASE zenta_template IS_TEMPLATE true ALLOW_CONNECTIONS false"
    schema_checksum >"$DIR/schema.md5"
    rm -f "$DIR/scale" "$DIR/anchor"
}

cmd_load() {
    cmd_start
    if [ "$(cat "$DIR/schema.md5" 2>/dev/null)" != "$(schema_checksum)" ]; then
        build_template
    fi
    rm -f "$DIR/scale" "$DIR/anchor"
    admin_psql postgres <<EOF
DROP DATABASE IF EXISTS zenta WITH (FORCE);
CREATE DATABASE zenta TEMPLATE zenta_template;
EOF
    local t0=$SECONDS
    admin_psql zenta -c "CALL zenta_demo.gerar($SCALE, DATE '$ANCHOR')" \
        || die "demo data load failed"
    echo "$SCALE" >"$DIR/scale"
    echo "$ANCHOR" >"$DIR/anchor"
    echo "cluster.sh: demo data at scale $SCALE (anchor $ANCHOR) loaded in $((SECONDS - t0)) s" >&2
}

cmd_conninfo() {
    [ -f "$DIR/connection.txt" ] || die "no cluster in $DIR"
    cat "$DIR/connection.txt"
}

cmd_up() {
    cmd_init
    cmd_start
    if [ "$(cat "$DIR/schema.md5" 2>/dev/null)" != "$(schema_checksum)" ] \
        || [ "$(cat "$DIR/scale" 2>/dev/null)" != "$SCALE" ] \
        || [ "$(cat "$DIR/anchor" 2>/dev/null)" != "$ANCHOR" ]; then
        cmd_load
    fi
    # The file, not its contents: the text holds the user's password.
    [ -f "$DIR/connection.txt" ] || die "no cluster in $DIR"
    echo "$DIR/connection.txt"
}

case "$CMD" in
    init) cmd_init ;;
    start) cmd_start ;;
    stop) cmd_stop ;;
    remove) cmd_remove ;;
    load) cmd_load ;;
    up) cmd_up ;;
    conninfo) cmd_conninfo ;;
    *) usage ;;
esac
