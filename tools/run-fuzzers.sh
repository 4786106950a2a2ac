#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target for a bounded time on a copy of its seeds
# in a scratch folder; fails when any target finds a fault, saying where the input is.
#   tools/run-fuzzers.sh [seconds per target, default 30]
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset fuzz
cmake --build --preset fuzz -j2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/fuzz.XXXXXX")
failed=()
for target in build-fuzz/fuzz/*_fuzz; do
    name=$(basename "$target")
    cp -r "build-fuzz/fuzz/seeds/$name" "$scratch/$name"
    log=$scratch/$name.log
    # A hang or a runaway allocation counts as a finding too.
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$scratch/$name-" "$scratch/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [^ ]*' "$log" | tail -n 1)
        echo "$name: $runs runs, $coverage"
    else
        tail -n 40 "$log"
        echo "$name FOUND A FAULT; the input: $(ls "$scratch/$name-"* 2>/dev/null || echo "none written, see $log")"
        failed+=("$name")
    fi
done
if ((${#failed[@]})); then
    echo "Fuzz findings in: ${failed[*]} (inputs and logs in $scratch)"
    exit 1
fi
rm -rf "$scratch"
