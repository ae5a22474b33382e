#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the in-process benchmarks, then times `ostrel-report -f tsv` on generated model-set files
# of 10^4, 10^5 and 10^6 models. The results go to standard output as markdown tables, ready for
# the README; the raw measurements go to standard error.
#
# Builds nothing: run `cmake --preset default && cmake --build --preset default` first, or give
# another build folder as the only argument. Needs GNU time as /usr/bin/time (Debian package
# "time") and python3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
benchmarks=$build/bench/ostrel_benchmarks
report=$build/src/cli/ostrel-report
runs=3

for program in "$benchmarks" "$report" /usr/bin/time; do
    if [ ! -x "$program" ]; then
        echo "run-benchmarks.sh: $program is missing (build the default preset; install the" \
            "Debian package \"time\" for /usr/bin/time)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== In process (median of 5 repetitions)"
"$benchmarks" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/in-process.json" --benchmark_out_format=json >&2
python3 - "$work/in-process.json" <<'PYTHON'
import json
import sys

print("| benchmark | models | wall µs | CPU µs |")
print("| --- | ---: | ---: | ---: |")
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        name, models = run["run_name"].split("/")
        print(f"| {name} | {models} | {run['real_time']:.1f} | {run['cpu_time']:.1f} |")
PYTHON

# Microseconds in bash's own clock, read without a subshell: %e of GNU time has 10 ms steps.
microseconds() {
    echo $((10#${1/./}))
}

echo
echo "== ostrel-report -f tsv (best of $runs runs; peak RSS is the largest of the runs)"
echo "| models | wall s | peak RSS MiB | ns per model |"
echo "| ---: | ---: | ---: | ---: |"
for count in 10000 100000 1000000; do
    file=$work/models-$count.txt
    python3 "$root/bench/generate-models.py" "$count" "$file"
    best_us=
    peak_kib=0
    for ((run = 1; run <= runs; ++run)); do
        start=$EPOCHREALTIME
        /usr/bin/time -f "%e s %M KiB" -o "$work/time.txt" "$report" -f tsv "$file" >/dev/null
        end=$EPOCHREALTIME
        elapsed=$(($(microseconds "$end") - $(microseconds "$start")))
        echo "$count models, run $run: $(cat "$work/time.txt") (wall $elapsed us)" >&2
        kib=$(awk '{ print $3 }' "$work/time.txt")
        ((kib > peak_kib)) && peak_kib=$kib
        if [ -z "$best_us" ] || ((elapsed < best_us)); then
            best_us=$elapsed
        fi
    done
    awk -v n="$count" -v us="$best_us" -v kib="$peak_kib" \
        'BEGIN { printf "| %d | %.3f | %.1f | %.0f |\n", n, us / 1e6, kib / 1024, us * 1000 / n }'
done
