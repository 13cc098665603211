#!/usr/bin/env bash
# Concurrent log-ins: SESSIONS sessions connect and enable the role at once, write an IN-list
# row, and wait at a barrier until every session of the round has got that far, so that each
# one's role check runs while the others are live. Then each reads its row back and a table.
# A session whose registration another one's clean-up took for an ended session fails there
# with "papel ZENTA_USER não habilitado nesta sessão". Every round must keep every session.
#   logins.sh CLUSTER_DIR SESSIONS [ROUNDS]
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/common.sh" "$1" ""
sessions="${2:-8}" rounds="${3:-1}"
[[ "$sessions" =~ ^[1-9][0-9]*$ && "$rounds" =~ ^[1-9][0-9]*$ ]] || fail "bad SESSIONS or ROUNDS"

admin postgres "CREATE DATABASE $DB TEMPLATE zenta_template" || fail "cannot create $DB"
admin "$DB" "INSERT INTO zenta_fis.empresa (codigo_empresa, nome, sif, cidade, uf)
             VALUES (1, 'Frigorífico Teste', '4507', 'Promissão', 'SP')" >/dev/null \
    || fail "cannot write the company"

# Passwords reach psql through the environment, never through its command line.
export SOAK_ROLE_PASSWORD="$(cat "$CLUSTER/role_password")"
app_password="$(cat "$CLUSTER/app_password")"
barrier=732100  # advisory lock key of the barrier

# The controller holds the barrier through a psql fed by a FIFO.
mkfifo "$WORK/ctl" "$WORK/out"
psql -X -q -At -h "$SOCK" -p "$PORT" -U zenta_admin -d "$DB" <"$WORK/ctl" >"$WORK/out" 2>&1 &
controller=$!
exec 3>"$WORK/ctl" 4<"$WORK/out"
ask() {
    echo "$1" >&3
    read -r -t 120 answer <&4 || fail "the controller did not answer: $1"
    echo "$answer"
}

session() {  # session ROUND INDEX
    local n=$(($1 * 100000 + $2))
    PGPASSWORD="$app_password" psql -X -q -At -h "$SOCK" -p "$PORT" -U zenta_app -d "$DB" <<EOF
\\getenv senha SOAK_ROLE_PASSWORD
SELECT 'papel' FROM zenta.set_role_zenta_user(:'senha');
INSERT INTO zenta.clausula_in (chave, numero) VALUES (1, $n);
SELECT 'barreira' FROM pg_advisory_lock_shared($barrier);
SELECT 'linha ' || count(*) FROM zenta.clausula_in WHERE chave = 1 AND numero = $n;
SELECT 'empresa ' || count(*) FROM zenta_fis.empresa;
EOF
}

waiting() {
    admin "$DB" "SELECT count(*) FROM pg_locks
                  WHERE locktype = 'advisory' AND objid = $barrier AND NOT granted"
}

lost=0
start=$SECONDS
for round in $(seq 1 "$rounds"); do
    [ "$(ask "SELECT pg_advisory_lock($barrier), 'fechada';")" = "|fechada" ] \
        || fail "round $round: the barrier did not close"
    pids=()
    for s in $(seq 1 "$sessions"); do
        session "$round" "$s" >"$WORK/s$s.out" 2>"$WORK/s$s.err" &
        pids+=($!)
    done
    # Every session at the barrier (or ended before it); bounded, in case one never gets there.
    for _ in $(seq 1 1200); do
        alive=0
        for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=$((alive + 1)); done
        [ "$(waiting)" -ge "$alive" ] && break
        sleep 0.1
    done
    ask "SELECT pg_advisory_unlock($barrier), 'aberta';" >/dev/null
    for s in $(seq 1 "$sessions"); do
        wait "${pids[$((s - 1))]}"
        expected=$'papel\nbarreira\nlinha 1\nempresa 1'
        if [ "$(cat "$WORK/s$s.out")" != "$expected" ] || [ -s "$WORK/s$s.err" ]; then
            lost=$((lost + 1))
            echo "round $round session $s lost: $(tr '\n' ' ' <"$WORK/s$s.err")"
        fi
    done
done
exec 3>&-
wait "$controller"
total=$((sessions * rounds))
[ "$lost" -eq 0 ] || fail "$lost of $total sessions lost their role"
echo "$sessions sessions x $rounds rounds: $total of $total kept their role" \
     "($((SECONDS - start)) s)"
