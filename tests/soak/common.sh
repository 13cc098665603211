# Shared by the soak and fault scripts: a scratch database with demo rows in a private
# cluster, a connection text for it, and desossa-batch runs against it.
#   source common.sh CLUSTER_DIR BATCH
set -uo pipefail
CLUSTER="$1"
BATCH="$2"
PORT="$(cat "$CLUSTER/port")"
SOCK="$CLUSTER/socket"
WORK="$(mktemp -d)"
DB="soak_$$_$RANDOM"
export PGPASSWORD="$(cat "$CLUSTER/admin_password")"
export DESOSSA_CONFIG="$CLUSTER/desossa.conf" QT_QPA_PLATFORM=offscreen

admin() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -U zenta_admin -d "$1" -c "$2"; }
fail() { echo "FAIL: $*"; exit 1; }
cleanup() {
    admin postgres "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '$DB'" >/dev/null 2>&1
    admin postgres "DROP DATABASE IF EXISTS $DB" >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

# A database of its own with the demo rows of scale $1 (dated up to today).
make_database() {
    admin postgres "CREATE DATABASE $DB TEMPLATE zenta_template" || fail "cannot create $DB"
    admin "$DB" "CALL zenta_demo.gerar($1, current_date)" || fail "cannot load demo rows"
    sed -e "s|/zenta?|/$DB?|" "$CLUSTER/connection.txt" >"$WORK/connection.txt"
    chmod 600 "$WORK/connection.txt"
}

# batch OUTPUT [options...]: runs the report into OUTPUT; stdout+stderr in OUTPUT.log.
batch() {
    local out="$1"
    shift
    "$BATCH" --connection "$WORK/connection.txt" -o "$out" "$@" >"$out.log" 2>&1
}

# The report's text, without the print time of the page footers.
report_text() { pdftotext -layout "$1" - | sed -E 's/[0-9]{2}:[0-9]{2}(:[0-9]{2})?//g'; }

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds, for at most SECONDS. A state
# is awaited, not a time: the bound is far beyond what a loaded machine needs.
wait_until() {
    local limit=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$limit" ] || return 1
        sleep 0.05
    done
}

# The module's backend in our database (the login user, not the admin).
module_backend() {
    admin "$DB" "SELECT pid FROM pg_stat_activity WHERE datname = '$DB' AND usename = 'zenta_app' $1 LIMIT 1"
}
