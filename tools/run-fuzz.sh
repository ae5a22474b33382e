#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer target with clang (the fuzz preset) and feeds the model-set reader, the
# statistics, the report and the tables random files for a while. Exits non-zero on a crash,
# a sanitizer report or a broken invariant; the input that caused it is kept and named.
#   tools/run-fuzz.sh [SECONDS]    (default 60)
# Needs clang and libclang-rt-14-dev (libFuzzer and the sanitizers' run-time libraries).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
fuzzer=$root/build/fuzz/tests/fuzz/ostrel_fuzz_model_set

cd "$root"
cmake --preset fuzz
cmake --build --preset fuzz -j 2

# The fuzzer adds to its corpus as it runs: give it a copy, so the repository stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/findings"
cp "$root"/tests/fuzz/corpus/* "$work/corpus/"

status=0
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/findings/" -print_final_stats=1 "$work/corpus" || status=$?

if [ "$status" -ne 0 ]; then
    # Kept in the build tree, which git ignores, for replaying: ostrel_fuzz_model_set FILE
    findings=$root/build/fuzz/findings
    mkdir -p "$findings"
    echo "run-fuzz.sh: the fuzzer stopped with status $status; inputs that caused it:" >&2
    for input in "$work"/findings/*; do
        [ -e "$input" ] || continue
        cp "$input" "$findings/"
        echo "  $findings/$(basename "$input")" >&2
        od -A x -t x1z -v "$input" | head -n 16 >&2
    done
    exit 1
fi
echo "run-fuzz.sh: no crash in $seconds seconds"
