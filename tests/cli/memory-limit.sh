#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a limit on virtual memory, ostrel-report refuses a file of more models than fit, and a
# file of nothing but empty lines, with exit status 1 and a message, writing nothing to
# standard output; it never aborts. Around the least memory each output needs, every limit
# gives the whole output with exit status 0, or nothing on standard output with exit status 1
# and the message: never a cut table.
#   memory-limit.sh OSTREL_REPORT [--ranked]
# --ranked sweeps the ranked tables (--sort, --confidence) instead of the tables in file order.
set -u
report=$1
ranked=${2:-}
limit_kib=65536
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the program on FILE under the limit and checks the outcome against the expected message.
expect_refusal() {
    file=$1
    message=$2
    (ulimit -v "$limit_kib" && exec "$report" -f tsv "$file") >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! grep -q "$message" "$work/err"; then
        fail "$(basename "$file"): exit status $status, $(wc -c <"$work/out") bytes on" \
            "stdout, stderr: $(cat "$work/err")"
    else
        echo "ok: $(basename "$file"): $(cat "$work/err")"
    fi
}

sweep_edges() {
    if [ "$ranked" = --ranked ]; then
        sweep_edge -f tsv --sort
        sweep_edge -f csv --sort
        sweep_edge -f json --sort --confidence 0.95
        sweep_edge -f text --sort --confidence 0.9
    else
        sweep_edge -f tsv
        sweep_edge -f csv
        sweep_edge -f json
        sweep_edge -f text
    fi
}

# 100000 models: 13 batches of rows, enough for every worker thread to write several.
awk 'BEGIN { for (i = 1; i <= 100000; i++) printf "M%d\t%d.25\n", i, (i * 7919) % 100003 }' \
    >"$work/rows.txt"

# Runs the program with ARGS under LIMIT KiB; prints "whole" or "nothing" for an outcome that
# keeps the promise, and "broken", with the outcome on stderr, for any other. The text report's
# first line, the date, may change between runs.
outcome() {
    limit=$1
    shift
    (ulimit -v "$limit" && exec "$report" "$@" "$work/rows.txt") >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -eq 0 ] && sed 1d "$work/out" | cmp -s - "$work/whole"; then
        echo whole
    elif [ "$status" -eq 1 ] && [ ! -s "$work/out" ] &&
        grep -q "^ostrel-report: rows.txt: Not enough memory" "$work/err"; then
        echo nothing
    else
        echo "FAIL: $* under $limit KiB: exit status $status, $(wc -c <"$work/out") bytes on" \
            "stdout (the whole output has more than $(wc -c <"$work/whole")), stderr:" \
            "$(cat "$work/err")" >&2
        echo broken
    fi
}

# Finds, to 512 KiB, the least limit under which ARGS give the whole output, then tries limits
# from 4 MiB below it to 512 KiB above it; every run is checked.
sweep_edge() {
    "$report" "$@" "$work/rows.txt" | sed 1d >"$work/whole"
    low=8192
    high=131072
    if [ "$(outcome "$high" "$@")" != whole ]; then
        fail "$* does not succeed under $high KiB"
        return
    fi
    broken=0
    while [ $((high - low)) -gt 512 ]; do
        middle=$(((low + high) / 2))
        case $(outcome "$middle" "$@") in
        whole) high=$middle ;;
        nothing) low=$middle ;;
        *)
            low=$middle
            broken=$((broken + 1))
            ;;
        esac
    done
    seen=""
    limit=$((high - 4096))
    while [ "$limit" -le $((high + 512)) ]; do
        case $(outcome "$limit" "$@") in
        whole) seen="$seen+" ;;
        nothing) seen="$seen-" ;;
        *)
            seen="$seen!"
            broken=$((broken + 1))
            ;;
        esac
        limit=$((limit + 512))
    done
    if [ "$broken" -gt 0 ]; then
        fail "$*: $broken runs broke the promise; $((high - 4096)) KiB and up: $seen"
    else
        echo "ok: $*: whole output from about $high KiB; $((high - 4096)) KiB and up: $seen"
    fi
}

if [ "$ranked" != --ranked ]; then
    # Four million models take about 120 MB held, well past the limit.
    awk 'BEGIN { for (i = 1; i <= 4000000; i++) printf "M%d\t%d.5\n", i, i }' >"$work/many.txt"
    expect_refusal "$work/many.txt" \
        "^ostrel-report: many.txt: Not enough memory: it ran out after [0-9][0-9]* models were read.$"

    # 16 MiB of empty lines hold no model, and take no memory to find that out.
    head -c 16777216 /dev/zero | tr '\000' '\n' >"$work/empty.txt"
    expect_refusal "$work/empty.txt" "^ostrel-report: empty.txt: The file holds fewer than 2 models"
fi
sweep_edges

exit "$failures"
