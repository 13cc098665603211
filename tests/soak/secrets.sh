#!/usr/bin/env bash
# Runs a report with every statement logged (as an administrator might set it) and looks for
# the role password and the user password in the server's log and in the module's output.
# The server keeps bound values out of its log only with log_parameter_max_length = 0, which
# this database gets as the docs ask.
#   secrets.sh CLUSTER_DIR DESOSSA_BATCH
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/common.sh" "$@"
make_database 1
admin postgres "ALTER DATABASE $DB SET log_statement = 'all'"
admin postgres "ALTER DATABASE $DB SET log_parameter_max_length = 0"
log="$CLUSTER/server.log"
[ -f "$log" ] || fail "no server log at $log"
before=$(stat -c %s "$log")

batch "$WORK/report.pdf" --orders 1,2 --destinations MI || fail "run: $(cat "$WORK/report.pdf.log")"
# A wrong user password too: its failure message must not carry it either.
sed -e 's/^PASSWORD=.*$/PASSWORD=SenhaErradaXyz9\r/' "$WORK/connection.txt" >"$WORK/wrong.txt"
"$BATCH" --connection "$WORK/wrong.txt" -o "$WORK/x.pdf" >"$WORK/wrong.log" 2>&1 \
    && fail "a wrong password connected"
# The server's log is written by a process of its own: wait until the last run's failure is in.
refused_logged() { tail -c +$((before + 1)) "$log" | grep -q "password authentication failed"; }
wait_until 120 refused_logged || fail "the refused login never reached the server log"
tail -c +$((before + 1)) "$log" >"$WORK/server.log"

grep -q "clausula_in" "$WORK/server.log" || fail "statements were not logged: the check saw nothing"
role="$(sed -n 's/^role_password=//p' "$CLUSTER/desossa.conf")"
user="$(sed -n 's/^PASSWORD=\(.*\)\r$/\1/p' "$WORK/connection.txt")"
[ -n "$role" ] && [ -n "$user" ] || fail "cannot read the secrets to look for"
for secret in "$role" "$user" SenhaErradaXyz9; do
    for f in "$WORK/server.log" "$WORK/report.pdf.log" "$WORK/wrong.log"; do
        grep -qF -- "$secret" "$f" && fail "a password is in $(basename "$f")"
    done
done
echo "no password in $(wc -l <"$WORK/server.log") lines of server log nor in the module's output"
