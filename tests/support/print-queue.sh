#!/usr/bin/env bash
# A private CUPS server with one cups-pdf printer, for the printing tests.
#
#   print-queue.sh up   DIR    create the configuration, start cupsd, add the printer
#   print-queue.sh stop DIR    stop cupsd; no error when it is not running
#
# Everything lives in DIR: cupsd's configuration (ServerRoot), its socket, spool, logs, state,
# a program folder (ServerBin) and the folder where cups-pdf writes each job's PDF (DIR/out).
# The machine's own CUPS is not touched: nothing listens on a network port, and the printer
# exists only in this server. Clients reach it with CUPS_SERVER=DIR/socket.
#
# cups-pdf reads its settings from /etc/cups/cups-pdf.conf only (the path is built in). The
# private program folder therefore holds a small cups-pdf in front of the real backend that
# runs it in a mount namespace of its own, where this queue's cups-pdf.conf is bound over that
# path: the real file stays as it is and no other process sees the difference. The backend must
# run as root (it changes to the job's user to write the file), so the queue needs root and a
# kernel that allows the namespace; CI runs as root.
#
# `up` writes DIR/state.txt: "ready" with the printer's name, or "unavailable: <why>" when this
# machine cannot run the queue (the printing tests are then skipped with that message). Its exit
# status is 0 in both cases and 1 only on a fault of the script itself.
set -euo pipefail

PRINTER=desossa-pdf

die() { echo "print-queue.sh: $*" >&2; exit 1; }

[ $# -eq 2 ] || { sed -n '2,6p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }
CMD="$1"
DIR_ARG="$2"

stop_server() {
    local pidfile="$1/cupsd.pid"
    [ -f "$pidfile" ] || return 0
    local pid
    pid="$(cat "$pidfile")"
    rm -f "$pidfile"
    [[ "$pid" =~ ^[0-9]+$ ]] || return 0
    # Only the cupsd this script started (its command line names this folder).
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$1/etc/cupsd.conf"; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || return 0
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
}

case "$CMD" in
    stop)
        [ -d "$DIR_ARG" ] || exit 0
        stop_server "$(cd "$DIR_ARG" && pwd -P)"
        exit 0
        ;;
    up) ;;
    *) die "unknown command: $CMD" ;;
esac

mkdir -p "$DIR_ARG"
DIR="$(cd "$DIR_ARG" && pwd -P)"
STATE="$DIR/state.txt"

unavailable() {
    echo "unavailable: $*" >"$STATE"
    echo "print-queue.sh: the print queue cannot run here: $*" >&2
    exit 0
}

stop_server "$DIR"
rm -f "$STATE"

CUPSD="$(command -v cupsd || true)"
[ -n "$CUPSD" ] || CUPSD=/usr/sbin/cupsd
[ -x "$CUPSD" ] || unavailable "cupsd is not installed (Debian package cups-daemon)"
CUPS_PDF=/usr/lib/cups/backend/cups-pdf
[ -e "$CUPS_PDF" ] || unavailable "the cups-pdf backend is not installed (printer-driver-cups-pdf)"
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -r "$PPD" ] || unavailable "$PPD is missing (printer-driver-cups-pdf)"
[ "$(id -u)" -eq 0 ] || unavailable "the cups-pdf backend runs only as root"
# The namespace the backend needs: tried once here, so a refusal is said plainly.
unshare --mount -- true 2>/dev/null || unavailable "unshare --mount is not permitted here"

# A fresh configuration each time: a previous run's jobs, printers and files are gone.
rm -rf "$DIR/etc" "$DIR/bin" "$DIR/spool" "$DIR/state" "$DIR/cache" "$DIR/log" "$DIR/out" \
    "$DIR/cups-pdf"
mkdir -p "$DIR"/{etc/ppd,bin/backend,spool/tmp,state,cache,log,out,cups-pdf/spool,cups-pdf/tmp}
# cups-pdf writes as the job's user; the tests read the files as root, but any user may look.
chmod 0755 "$DIR/out"
chmod 1777 "$DIR/cups-pdf/tmp"
SOCKET="$DIR/socket"

cat >"$DIR/etc/cupsd.conf" <<EOF
# Private server of the printing tests: a socket in the build tree, no network, no browsing.
LogLevel info
MaxLogSize 0
Listen $SOCKET
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
# One line per finished job: its id, "total", its name.
PageLogFormat %j %P %{job-name}
# Jobs stay listed once done.
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

cat >"$DIR/etc/cups-files.conf" <<EOF
ServerRoot $DIR/etc
ServerBin $DIR/bin
RequestRoot $DIR/spool
TempDir $DIR/spool/tmp
StateDir $DIR/state
CacheDir $DIR/cache
AccessLog $DIR/log/access_log
ErrorLog $DIR/log/error_log
PageLog $DIR/log/page_log
Printcap $DIR/state/printcap
SystemGroup root
LogFilePerm 0644
FileDevice No
EOF

cat >"$DIR/etc/cups-pdf.conf" <<EOF
Out $DIR/out
AnonDirName $DIR/out
Spool $DIR/cups-pdf/spool
GSTmp $DIR/cups-pdf/tmp
Log $DIR/log
LogType 3
Grp root
EOF

# The driver's own PPD, with two changes. The printer makes no copies of its own (a PDF file
# cannot hold "print this twice"): the filters then write every copy into the job, so the
# file shows exactly what a printer would put out. And cups-pdf names the file after the job's
# name ("<name>-job_<id>.pdf"), not after a title found in the document.
sed -e '/^\*PCFileName:/a *cupsManualCopies: True' \
    -e 's/^\*DefaultTitlePref: .*/*DefaultTitlePref: 1/' \
    -e 's/^\*DefaultLabel: .*/*DefaultLabel: 2/' "$PPD" >"$DIR/etc/$PRINTER.ppd"
grep -q '^\*cupsManualCopies: True' "$DIR/etc/$PRINTER.ppd" ||
    unavailable "$PPD has an unexpected form"
# cupsd runs the filters as the lp user: they read the job and the PPD in this folder.
if id lp >/dev/null 2>&1 && ! runuser -u lp -- test -r "$DIR/etc/$PRINTER.ppd"; then
    unavailable "the lp user, which runs the print filters, cannot read $DIR"
fi

# The programs cupsd runs: the system's, except the backends, which are only cups-pdf.
for sub in filter daemon cgi-bin notifier monitor driver; do
    [ -e "/usr/lib/cups/$sub" ] && ln -s "/usr/lib/cups/$sub" "$DIR/bin/$sub"
done
cat >"$DIR/bin/backend/cups-pdf" <<EOF
#!/bin/sh
# cups-pdf with this queue's settings; see print-queue.sh.
exec unshare --mount --propagation private -- /bin/sh -c \\
    'mount --bind "\$0" /etc/cups/cups-pdf.conf && exec "$CUPS_PDF" "\$@"' \\
    "$DIR/etc/cups-pdf.conf" "\$@"
EOF
# Not readable by others: cupsd runs such a backend as root.
chmod 0700 "$DIR/bin/backend/cups-pdf"

"$CUPSD" -t -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" >"$DIR/log/test.txt" 2>&1 ||
    unavailable "cupsd refuses the configuration: $(tr '\n' ' ' <"$DIR/log/test.txt")"

# In the foreground, detached from the terminal and from CTest's output pipes.
setsid "$CUPSD" -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" \
    </dev/null >>"$DIR/log/cupsd.out" 2>&1 &
echo $! >"$DIR/cupsd.pid"

export CUPS_SERVER="$SOCKET"
ready=""
for _ in $(seq 1 600); do
    if ! kill -0 "$(cat "$DIR/cupsd.pid")" 2>/dev/null; then
        unavailable "cupsd stopped at start: $(tail -n 5 "$DIR/log/error_log" "$DIR/log/cupsd.out" 2>/dev/null | tr '\n' ' ')"
    fi
    if [ -S "$SOCKET" ] && lpstat -r >/dev/null 2>&1; then
        ready=1
        break
    fi
    sleep 0.1
done
[ -n "$ready" ] || { stop_server "$DIR"; unavailable "cupsd did not answer on $SOCKET within 60 s"; }

# Jobs reach cups-pdf as PostScript. Made with pdftocairo (as the package's README advises),
# their text stays text, so the tests read the pages back with pdftotext.
if ! lpadmin -p "$PRINTER" -E -v cups-pdf:/ -P "$DIR/etc/$PRINTER.ppd" \
    -o printer-is-shared=false -o pdftops-renderer-default=pdftocairo \
    >"$DIR/log/lpadmin.txt" 2>&1; then
    stop_server "$DIR"
    unavailable "lpadmin could not add the printer: $(tr '\n' ' ' <"$DIR/log/lpadmin.txt")"
fi
lpadmin -d "$PRINTER" >/dev/null 2>&1 || true
echo "ready $PRINTER" >"$STATE"
echo "print queue '$PRINTER' ready: CUPS_SERVER=$SOCKET, PDFs in $DIR/out"
