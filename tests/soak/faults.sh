#!/usr/bin/env bash
# The report run when its backend dies: terminated during the IN-list insert, the main query
# and the entries query (held there by a slowed insert or a table lock, then
# pg_terminate_backend from another session), and a statement cancelled or timed out. Each
# failed run exits non-zero with the database's message and leaves the previous PDF as it
# was; the next run works.
#   faults.sh CLUSTER_DIR DESOSSA_BATCH
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/common.sh" "$@"
make_database 1

batch "$WORK/report.pdf" || fail "first run: $(cat "$WORK/report.pdf.log")"
good="$(md5sum <"$WORK/report.pdf")"

# The session holding a fault's lock has it (it sleeps inside its transaction meanwhile).
holder_has_lock() {
    [ "$(admin "$DB" "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a USING (pid)
                      WHERE a.application_name = 'soak_holder' AND l.granted
                        AND l.mode = 'AccessExclusiveLock'")" -gt 0 ]
}

# backend_found CONDITION: sets pid to the module's backend meeting CONDITION, if any.
backend_found() {
    pid="$(module_backend "$1")"
    [ -n "$pid" ]
}

# fault NAME SETUP_SQL WAIT_CONDITION UNDO_SQL ACTION MESSAGE
fault() {
    local name="$1" setup="$2" wait_on="$3" undo="$4" action="$5" message="$6"
    echo "== $name"
    local holder=""
    if [[ "$setup" == LOCK* ]]; then
        # Held by a session of its own until the fault is over.
        PGAPPNAME=soak_holder psql -X -q -h "$SOCK" -p "$PORT" -U zenta_admin -d "$DB" \
            -c "BEGIN; $setup; SELECT pg_sleep(600);" >/dev/null 2>&1 &
        holder=$!
        wait_until 120 holder_has_lock || fail "$name: the lock was never taken"
    elif [ -n "$setup" ]; then
        admin "$DB" "$setup" || fail "$name: setup"
    fi
    batch "$WORK/report.pdf" &
    local run=$!
    local pid=""
    wait_until 120 backend_found "$wait_on" || fail "$name: the run never reached the point"
    admin "$DB" "SELECT $action($pid)" >/dev/null
    wait "$run"
    local status=$?
    if [ -n "$holder" ]; then
        # The lock goes with the holder's backend (a killed psql would leave it sleeping).
        admin "$DB" "SELECT pg_terminate_backend(pid) FROM pg_stat_activity
                     WHERE application_name = 'soak_holder'" >/dev/null
        wait "$holder" 2>/dev/null
    fi
    [ -n "$undo" ] && admin "$DB" "$undo"
    cat "$WORK/report.pdf.log"
    [ "$status" -ne 0 ] || fail "$name: exit status 0"
    grep -q -- "$message" "$WORK/report.pdf.log" || fail "$name: not the database's message"
    grep -q -- "()$" "$WORK/report.pdf.log" && fail "$name: empty SQLSTATE shown"
    [ "$(md5sum <"$WORK/report.pdf")" = "$good" ] || fail "$name: previous PDF changed"
    batch "$WORK/report.pdf" || fail "$name: next run: $(cat "$WORK/report.pdf.log")"
    good="$(md5sum <"$WORK/report.pdf")"
}

terminated="terminating connection due to administrator command"
slow_insert="CREATE FUNCTION soak_lento() RETURNS trigger LANGUAGE plpgsql AS \$\$BEGIN PERFORM pg_sleep(600); RETURN NULL; END\$\$;
CREATE TRIGGER lento BEFORE INSERT ON zenta.clausula_in_sessao FOR EACH STATEMENT EXECUTE FUNCTION soak_lento()"
undo_insert="DROP TRIGGER lento ON zenta.clausula_in_sessao; DROP FUNCTION soak_lento()"
inserting="AND state = 'active' AND query ILIKE '%insert into zenta.clausula_in%'"
waiting="AND wait_event_type = 'Lock'"

fault "terminated during the IN-list insert" "$slow_insert" "$inserting" "$undo_insert" \
    pg_terminate_backend "$terminated"
fault "terminated during the main query" "LOCK TABLE zenta_ven.ordem_venda IN ACCESS EXCLUSIVE MODE" \
    "$waiting" "" pg_terminate_backend "$terminated"
fault "terminated during the entries query" \
    "LOCK TABLE zenta_pec.pesagem_desossa IN ACCESS EXCLUSIVE MODE" "$waiting" "" \
    pg_terminate_backend "$terminated"
fault "cancelled while waiting on a lock" "LOCK TABLE zenta_ven.ordem_venda IN ACCESS EXCLUSIVE MODE" \
    "$waiting" "" pg_cancel_backend "canceling statement due to user request"
# The connection lost after the data step, while the logo is read: the report is still
# written (the logo never stops it), without the logo and with a warning.
echo "== terminated while the logo is read"
admin "$DB" "CREATE OR REPLACE FUNCTION pkg_zenta.get_empresa() RETURNS numeric LANGUAGE plpgsql
    STABLE AS \$\$ BEGIN
        IF current_query() ILIKE '%logotipo%' THEN PERFORM pg_sleep(600); END IF;
        RETURN coalesce(CAST(nullif(current_setting('zenta.empresa', true), '') AS numeric), 0);
    END \$\$" || fail "logo: setup"
batch "$WORK/report.pdf" &
run=$!
pid=""
wait_until 120 backend_found "AND state = 'active' AND query ILIKE '%logotipo%'" ||
    fail "logo: the run never read the logo"
admin "$DB" "SELECT pg_terminate_backend($pid)" >/dev/null
wait "$run"
status=$?
admin "$DB" "CREATE OR REPLACE FUNCTION pkg_zenta.get_empresa() RETURNS numeric LANGUAGE sql
    STABLE PARALLEL SAFE AS \$\$
    SELECT coalesce(CAST(nullif(current_setting('zenta.empresa', true), '') AS numeric), 0) \$\$"
cat "$WORK/report.pdf.log"
[ "$status" -eq 0 ] || fail "logo: the report was not written"
grep -q "aviso: relatório sem o logotipo" "$WORK/report.pdf.log" || fail "logo: no warning"
grep -q "páginas\? gravadas\? em" "$WORK/report.pdf.log" || fail "logo: no report"

echo "all faults: clear error, previous PDF untouched, next run works; a lost logo is a warning"
