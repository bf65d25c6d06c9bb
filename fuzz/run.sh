#!/usr/bin/env bash
# Runs the libFuzzer targets, all at once, each in a process of its own.
#
#   fuzz/run.sh smoke          each target for 30 s, one process each, fixed seed (make test)
#   fuzz/run.sh long [SECONDS] each target for SECONDS (default 1800) with FUZZ_WORKERS forked
#                              workers (default 1), going on after a finding
#
# Every input is held to 256 MiB of allocation at once and 2 GiB of memory in all (the largest
# picture a reader takes needs 32 MiB).
#
# The checked-in corpus (fuzz/corpus/) is only read: each target works on a scratch copy, made
# afresh for a smoke run (build/fuzz/smoke/corpus/TARGET) and kept from run to run for long ones
# (build/fuzz/long/corpus/TARGET). Findings go to build/fuzz/MODE/artifacts/TARGET/, logs to
# build/fuzz/MODE/TARGET.log. The script fails when a run fails or leaves a finding.
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-smoke}"
out=build/fuzz
targets=(renderer console pbm bdf pcf outline options golden decoded_picture image_import script)

binaries=$(fuzz/build.sh "$out/cmake")

options=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1)
case "$mode" in
    smoke)
        seconds="${FUZZ_SECONDS:-30}"
        options+=(-max_total_time="$seconds" -seed=1)
        ;;
    long)
        seconds="${2:-${FUZZ_SECONDS:-1800}}"
        options+=(-max_total_time="$seconds" -fork="${FUZZ_WORKERS:-1}" -ignore_crashes=1
            -ignore_timeouts=1 -ignore_ooms=1)
        ;;
    *)
        echo "usage: fuzz/run.sh smoke | long [SECONDS]" >&2
        exit 2
        ;;
esac

work="$out/$mode"
[ "$mode" = smoke ] && rm -rf "$work/corpus"
# The run uses copies of the binaries, which a rebuild during a long run leaves alone (a forked
# worker starts the binary afresh).
mkdir -p "$work"
for target in "${targets[@]}"; do
    cp "$binaries/${target}_fuzzer" "$work/${target}_fuzzer"
done
# Inputs as long as the seeds of each kind need: a font of a few glyphs, a decoded sheet of
# 96 x 48 RGBA pixels.
max_len() {
    case "$1" in
        bdf | pcf | outline) echo 32768 ;;
        decoded_picture | image_import) echo 20000 ;;
        *) echo 4096 ;;
    esac
}
run_target() {
    local target="$1"
    local corpus="$work/corpus/$target"
    local artifacts="$work/artifacts/$target"
    rm -rf "$artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp fuzz/corpus/"$target"/* "$corpus"/
    "$work/${target}_fuzzer" "${options[@]}" -max_len="$(max_len "$target")" -artifact_prefix="$artifacts/" "$corpus" \
        >"$work/$target.log" 2>&1
}

status=0
echo "Fuzzing ${targets[*]} for ${seconds} s each, in parallel; logs in $work/"
pids=()
for target in "${targets[@]}"; do
    run_target "$target" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done

for target in "${targets[@]}"; do
    log="$work/$target.log"
    findings=$(find "$work/artifacts/$target" -type f | wc -l)
    # A single process ends on its final statistics; forked workers report only in their
    # status lines.
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | tail -1 | grep -Eo '[0-9]+$' ||
        grep -Eo '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
    coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -1 || true)
    echo "$target: ${runs:-?} executions, ${coverage:-no coverage line}, $findings finding(s)"
    if [ "$findings" -ne 0 ]; then
        status=1
        find "$work/artifacts/$target" -type f -printf '  %p\n'
        grep -m1 -A12 -E '^==[0-9]+==ERROR|[a-z_]+_fuzzer: |runtime error' "$log" | head -20 || true
    fi
done
if [ "$status" -ne 0 ]; then
    echo "Fuzzing failed; see $work/" >&2
fi
exit "$status"
