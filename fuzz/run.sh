#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a bounded time from its seeds in
# fuzz/seeds/<target without "_fuzz">/, and prints the executions each made. New inputs
# go to the build folder's corpus, never to the seeds; a finding stops the run with the
# input saved in the build folder's findings/ folder.
#   fuzz/run.sh BUILD_FOLDER SECONDS_PER_TARGET MAX_RUNS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
runs=${3:-1000000}
seeds=$(cd "$(dirname "$0")" && pwd)/seeds

mkdir -p "$build/findings" "$build/tmp"
export TMPDIR="$build/tmp"  # scratch files of a crashed run stay in the build folder
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

summary=()
for target in "$build"/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    log="$build/$name.log"
    echo "== $name (at most ${seconds}s or $runs runs)"
    if ! "$target" "$corpus" "$seeds/${name%_fuzz}" -max_total_time="$seconds" -runs="$runs" \
            -max_len=8192 -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$build/findings/$name-" \
            -print_final_stats=1 >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$name: FOUND A FAULT (input saved in $build/findings/, log $log)"
        exit 1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    summary+=("$(printf '%-22s %10s executions  %6s/s  no finding' "$name" "$execs" "$rate")")
done
printf '%s\n' "${summary[@]}"
