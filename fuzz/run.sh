#!/usr/bin/env bash
# Runs the two libFuzzer targets.
#
#   fuzz/run.sh smoke          each target for 30 s in turn, one process, fixed seed (make test)
#   fuzz/run.sh long [SECONDS] both targets at once for SECONDS (default 1800), each with
#                              FUZZ_WORKERS forked workers (default 2), going on after a finding
#
# The checked-in corpus (fuzz/corpus/) is only read: each target works on a scratch copy in
# build/fuzz/corpus/, which keeps what earlier runs found. Findings go to
# build/fuzz/artifacts/TARGET/, logs to build/fuzz/logs/. The script fails when a run fails or
# leaves a finding.
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-smoke}"
out=build/fuzz
targets=(renderer console)

fuzz/build.sh "$out" >/dev/null

options=(-timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1)
case "$mode" in
    smoke)
        seconds="${FUZZ_SECONDS:-30}"
        options+=(-max_total_time="$seconds" -seed=1)
        ;;
    long)
        seconds="${2:-${FUZZ_SECONDS:-1800}}"
        options+=(-max_total_time="$seconds" -fork="${FUZZ_WORKERS:-2}" -ignore_crashes=1
            -ignore_timeouts=1 -ignore_ooms=1)
        ;;
    *)
        echo "usage: fuzz/run.sh smoke | long [SECONDS]" >&2
        exit 2
        ;;
esac

mkdir -p "$out/logs"
run_target() {
    local target="$1"
    local corpus="$out/corpus/$target"
    local artifacts="$out/artifacts/$target"
    rm -rf "$artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp fuzz/corpus/"$target"/* "$corpus"/
    "$out/${target}_fuzzer" "${options[@]}" -artifact_prefix="$artifacts/" "$corpus" \
        >"$out/logs/$target.log" 2>&1
}

status=0
if [ "$mode" = smoke ]; then
    for target in "${targets[@]}"; do
        echo "Fuzzing the $target for ${seconds} s"
        run_target "$target" || status=1
    done
else
    echo "Fuzzing ${targets[*]} for ${seconds} s each, in parallel; logs in $out/logs/"
    pids=()
    for target in "${targets[@]}"; do
        run_target "$target" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
fi

for target in "${targets[@]}"; do
    log="$out/logs/$target.log"
    findings=$(find "$out/artifacts/$target" -type f | wc -l)
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | tail -1 | grep -Eo '[0-9]+$' || true)
    coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -1 || true)
    echo "$target: ${runs:-?} executions, ${coverage:-no coverage line}, $findings finding(s)"
    if [ "$findings" -ne 0 ]; then
        status=1
        find "$out/artifacts/$target" -type f -printf '  %p\n'
        grep -m1 -A12 -E '^==[0-9]+==ERROR|renderer_fuzzer:|console_fuzzer:|runtime error' "$log" | head -20 || true
    fi
done
if [ "$status" -ne 0 ]; then
    echo "Fuzzing failed; see $out/logs/" >&2
fi
exit "$status"
