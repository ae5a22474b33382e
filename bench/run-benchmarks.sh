#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the in-process benchmarks; then, in the same run, times ostrel-report -f tsv and
# --sort -f tsv beside R with data.table (bench/aic-table.R) and awk (bench/aic-table.awk) on a
# generated file of 10^6 models, -f tsv against --criterion aicc -f tsv on 10^6 models with K,
# -f tsv against --average of two parameters on 10^6 models with estimates, and ostrel-report
# alone on 10^4 to 10^7 models, tables and the weight chart, to show how its cost grows. The
# results go to standard output as markdown tables, ready for docs/PERFORMANCE.md, with whether
# R took at least 3 times as long as ostrel-report in both modes and whether --average took at
# most 1.5 times -f tsv; the raw measurements go to standard error.
#
# Builds nothing: run `cmake --preset default && cmake --build --preset default` first, or give
# another build folder as the only argument. Needs GNU time as /usr/bin/time (Debian package
# "time") and python3; installs r-base-core and r-cran-data.table with apt-get when they are
# missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
benchmarks=$build/bench/ostrel_benchmarks
report=$build/src/cli/ostrel-report
runs=3
comparison_runs=5

for program in "$benchmarks" "$report" /usr/bin/time; do
    if [ ! -x "$program" ]; then
        echo "run-benchmarks.sh: $program is missing (build the default preset; install the" \
            "Debian package \"time\" for /usr/bin/time)" >&2
        exit 1
    fi
done

if ! Rscript -e 'library(data.table)' >/dev/null 2>&1; then
    echo "run-benchmarks.sh: installing R and data.table for the comparison" >&2
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get install -y -q --no-install-recommends r-base-core r-cran-data.table >&2
fi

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
        # "name/models", "name/models/real_time", or a name alone for a fixed input.
        name = run["run_name"].removesuffix("/real_time")
        name, models = name.rsplit("/", 1) if "/" in name else (name, "")
        # Each benchmark reports in its own unit; the table is in microseconds.
        per_us = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run.get("time_unit", "ns")]
        wall, cpu = run["real_time"] * per_us, run["cpu_time"] * per_us
        print(f"| {name} | {models} | {wall:.1f} | {cpu:.1f} |")
PYTHON

# Microseconds in bash's own clock, read without a subshell: %e of GNU time has 10 ms steps.
microseconds() {
    echo $((10#${1/./}))
}

# Runs a command once, its standard output to a file, and keeps under its label the shortest
# wall time so far (best_wall), the CPU time (user and system) of that run (best_cpu) and the
# largest peak RSS (peak_rss). The clock runs from just before the command to just after it, the
# redirection included.
declare -A best_wall best_cpu peak_rss
run_once() {
    local label=$1 run=$2
    shift 2
    local start end elapsed user system kib
    # The previous run's output may still be on its way to the disk, and truncating the file for
    # this run would wait for it: a short run paid for the one before it, where a long one had
    # left time for the writes to end. Every command starts from written-out files.
    sync
    start=$EPOCHREALTIME
    /usr/bin/time -f "%U %S %M" -o "$work/time.txt" "$@" >"$work/output"
    end=$EPOCHREALTIME
    elapsed=$(($(microseconds "$end") - $(microseconds "$start")))
    read -r user system kib <"$work/time.txt"
    echo "$label, run $run: wall $elapsed us, user $user s, system $system s, peak $kib KiB" >&2
    if [ -z "${best_wall[$label]:-}" ] || ((elapsed < best_wall[$label])); then
        best_wall[$label]=$elapsed
        best_cpu[$label]=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%d", (u + s) * 1000 }')
    fi
    if ((kib > ${peak_rss[$label]:-0})); then
        peak_rss[$label]=$kib
    fi
}

# Runs a command $runs times in a row.
measure() {
    local label=$1 run
    shift
    for ((run = 1; run <= runs; ++run)); do
        run_once "$label" "$run" "$@"
    done
}

# A generated file of $1 models; with a second argument --k, each with its K as well, or
# --estimates, with a header and two parameters' estimates and standard errors.
models_file() {
    local file=$work/models-$1${2:-}.txt
    [ -f "$file" ] || python3 "$root/bench/generate-models.py" ${2:+"$2"} "$1" "$file"
    echo "$file"
}

# A table row for a label's measurements, with its wall time over that of `reference`.
print_row() {
    local label=$1 reference=$2
    awk -v label="$label" -v us="${best_wall[$label]}" -v cpu="${best_cpu[$label]}" \
        -v kib="${peak_rss[$label]}" -v ref="${best_wall[$reference]}" 'BEGIN {
            printf "| %s | %.3f | %.3f | %.1f | %.2f |\n", label, us / 1e6, cpu / 1e3,
                kib / 1024, us / ref }'
}

millions=$(models_file 1000000)
millions_k=$(models_file 1000000 --k)
millions_estimates=$(models_file 1000000 --estimates)
plain="ostrel-report -f tsv"
plain_k="ostrel-report -f tsv, models with K"
aicc="ostrel-report --criterion aicc --sample-size 1000 -f tsv, models with K"
sorted="ostrel-report --sort -f tsv"
plain_estimates="ostrel-report --header -f tsv, models with estimates"
average="ostrel-report --header --average (two parameters) -f tsv"
r_plain="R data.table (aic-table.R)"
r_sorted="R data.table (aic-table.R sort)"
awk_plain="awk (aic-table.awk)"
# The commands take turns, round after round, so that a spell of load on this shared machine
# falls on all of them alike rather than on the runs of one.
for ((run = 1; run <= comparison_runs; ++run)); do
    run_once "$plain" "$run" "$report" -f tsv "$millions"
    run_once "$sorted" "$run" "$report" --sort -f tsv "$millions"
    run_once "$r_plain" "$run" Rscript "$root/bench/aic-table.R" "$millions" "$work/r.tsv"
    run_once "$r_sorted" "$run" Rscript "$root/bench/aic-table.R" "$millions" "$work/r.tsv" sort
    run_once "$awk_plain" "$run" awk -f "$root/bench/aic-table.awk" "$millions"
    run_once "$plain_k" "$run" "$report" -f tsv "$millions_k"
    run_once "$aicc" "$run" "$report" --criterion aicc --sample-size 1000 -f tsv "$millions_k"
    run_once "$plain_estimates" "$run" "$report" --header -f tsv "$millions_estimates"
    run_once "$average" "$run" "$report" --header --average b_age=se_age --average b_sex=se_sex \
        -f tsv "$millions_estimates"
done
echo
echo "== 10^6 models, the same file for each (best of $comparison_runs runs by wall time, the"
echo "   commands taking turns; CPU is user + system time of that run; peak RSS is the largest"
echo "   of the runs; ratio is wall time over that of ostrel-report doing the same: file order,"
echo "   or sorted)"
echo "| command | wall s | CPU s | peak RSS MiB | ratio |"
echo "| --- | ---: | ---: | ---: | ---: |"
print_row "$plain" "$plain"
print_row "$sorted" "$sorted"
print_row "$r_plain" "$plain"
print_row "$r_sorted" "$sorted"
print_row "$awk_plain" "$plain"
echo
awk -v plain="${best_wall[$plain]}" -v sorted="${best_wall[$sorted]}" \
    -v r_plain="${best_wall[$r_plain]}" -v r_sorted="${best_wall[$r_sorted]}" 'BEGIN {
        printf "R with data.table over ostrel-report: %.2f in file order, %.2f sorted; ",
            r_plain / plain, r_sorted / sorted
        printf "the goal of at least 3 in both is %s\n",
            (r_plain >= 3 * plain && r_sorted >= 3 * sorted) ? "met" : "not met" }'

echo
echo "== AICc against AIC on the same 10^6 models with K, the same format (runs taken in turn"
echo "   with the commands above; the ratio is wall time over that of -f tsv on this file)"
echo "| command | wall s | CPU s | peak RSS MiB | ratio |"
echo "| --- | ---: | ---: | ---: | ---: |"
print_row "$plain_k" "$plain_k"
print_row "$aicc" "$plain_k"

echo
echo "== Model averaging against the model table on the same 10^6 models with estimates (runs"
echo "   taken in turn with the commands above; the ratio is wall time over that of -f tsv)"
echo "| command | wall s | CPU s | peak RSS MiB | ratio |"
echo "| --- | ---: | ---: | ---: | ---: |"
print_row "$plain_estimates" "$plain_estimates"
print_row "$average" "$plain_estimates"
echo
awk -v plain="${best_wall[$plain_estimates]}" -v average="${best_wall[$average]}" 'BEGIN {
    printf "--average over -f tsv: %.2f; the goal of at most 1.5 is %s\n", average / plain,
        (average <= 1.5 * plain) ? "met" : "not met" }'

echo
echo "== ostrel-report on 10^4 to 10^7 models (best of $runs runs; peak RSS is the largest)"
echo "| models | options | wall s | CPU s | peak RSS MiB | ns per model |"
echo "| ---: | --- | ---: | ---: | ---: | ---: |"
for count in 10000 100000 1000000 10000000; do
    file=$(models_file "$count")
    for options in "-f tsv" "--sort -f tsv" "-f svg"; do
        label="$count models, $options"
        # shellcheck disable=SC2086 # the options are two or three words
        measure "$label" "$report" $options "$file"
        awk -v n="$count" -v o="$options" -v us="${best_wall[$label]}" \
            -v cpu="${best_cpu[$label]}" -v kib="${peak_rss[$label]}" \
            'BEGIN { printf "| %d | %s | %.3f | %.3f | %.1f | %.0f |\n", n, o, us / 1e6,
                cpu / 1e3, kib / 1024, us * 1000 / n }'
    done
done
