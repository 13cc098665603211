#!/usr/bin/env bash
# N report runs at once, each with other filters, against one database: every result equals
# the same run made alone (the IN-list rows of one session never reach another).
#   concurrency.sh CLUSTER_DIR DESOSSA_BATCH SESSIONS [ROUNDS] [SCALE]
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/common.sh" "$1" "$2"
sessions="${3:-4}" rounds="${4:-1}" scale="${5:-1}"
make_database "$scale"

today="$(date +%d/%m/%Y)"
week="$(date -d '-6 days' +%d/%m/%Y)"
# Filters that differ in every IN-list key: pieces, destinations, dates.
filters=(
    "--from $today --to $today"
    "--from $week --to $today --pieces traseiro"
    "--from $today --to $today --pieces ponta,dianteiro --destinations MI,UE"
    "--from $week --to $today --destinations EX,AR,CH"
    "--from $today --to $today --pieces none"
    "--from $week --to $today --pieces dianteiro --destinations MI"
)

# Alone first: the reference text of each filter.
for i in "${!filters[@]}"; do
    # shellcheck disable=SC2086
    batch "$WORK/alone$i.pdf" ${filters[$i]} || fail "alone $i: $(cat "$WORK/alone$i.pdf.log")"
    report_text "$WORK/alone$i.pdf" >"$WORK/alone$i.txt"
done

distinct="$(cat "$WORK"/alone*.txt | wc -c) $(md5sum "$WORK"/alone*.txt | cut -d' ' -f1 | sort -u | wc -l)"
[ "${distinct#* }" -ge 4 ] || fail "the filters give too few different reports to tell runs apart"

start=$SECONDS
for round in $(seq 1 "$rounds"); do
    pids=()
    for s in $(seq 0 $((sessions - 1))); do
        f=$((s % ${#filters[@]}))
        # shellcheck disable=SC2086
        batch "$WORK/run$s.pdf" ${filters[$f]} &
        pids+=($!)
    done
    for s in "${!pids[@]}"; do
        wait "${pids[$s]}" || fail "round $round session $s: $(cat "$WORK/run$s.pdf.log")"
        f=$((s % ${#filters[@]}))
        report_text "$WORK/run$s.pdf" | cmp -s - "$WORK/alone$f.txt" \
            || fail "round $round session $s differs from the same run alone (filter: ${filters[$f]})"
    done
done
echo "$sessions sessions x $rounds rounds at scale $scale: every result equals its run alone" \
     "($((SECONDS - start)) s)"
