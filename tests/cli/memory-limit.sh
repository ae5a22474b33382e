#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a limit on virtual memory, ostrel-report refuses a file of more models than fit, and a
# file of nothing but empty lines, with exit status 1 and a message, writing nothing to
# standard output; it never aborts.
#   memory-limit.sh OSTREL_REPORT
set -u
report=$1
limit_kib=65536
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Runs the program on FILE under the limit and checks the outcome against the expected message.
expect_refusal() {
    file=$1
    message=$2
    (ulimit -v "$limit_kib" && exec "$report" -f tsv "$file") >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! grep -q "$message" "$work/err"; then
        echo "FAIL: $(basename "$file"): exit status $status, $(wc -c <"$work/out") bytes on" \
            "stdout, stderr: $(cat "$work/err")"
        failures=$((failures + 1))
    else
        echo "ok: $(basename "$file"): $(cat "$work/err")"
    fi
}

# Four million models take about 120 MB held, well past the limit.
awk 'BEGIN { for (i = 1; i <= 4000000; i++) printf "M%d\t%d.5\n", i, i }' >"$work/many.txt"
expect_refusal "$work/many.txt" \
    "^ostrel-report: many.txt: Not enough memory: it ran out after [0-9][0-9]* models were read.$"

# 16 MiB of empty lines hold no model, and take no memory to find that out.
head -c 16777216 /dev/zero | tr '\000' '\n' >"$work/empty.txt"
expect_refusal "$work/empty.txt" "^ostrel-report: empty.txt: The file holds fewer than 2 models"

exit "$failures"
