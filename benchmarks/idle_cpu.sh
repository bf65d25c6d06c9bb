#!/usr/bin/env bash
# The processor time that display-emulator spends idling, against bare_sfml_loop: the same window,
# the same 10 ms wait on standard input and the same clear, sprite and display each pass, with
# nothing of ours. Each program runs alone under an Xvfb of its own, its standard input a pipe
# that stays open and silent, and is measured from 2 s after its start (the window is open by
# then) for IDLE_SECONDS (10) seconds: the on-processor time of all its threads, from
# /proc/PID/task/*/schedstat. Mesa runs with its default settings, as users run it (its software
# renderer spreads each frame over a worker thread per core), since what a user pays for is what
# counts. The emulator draws only when its picture changes, twice a second here, while the bare
# loop draws every pass.
#
# Usage: idle_cpu.sh EMULATOR BARE_LOOP [PAGE]
# With PAGE (make idle-cpu: docs/performance.md), rewrites the table between <!-- idle:begin -->
# and <!-- idle:end --> there.
# Exits 1 when the emulator needs more than a fifth of the bare loop's processor time.
set -euo pipefail

emulator=$1
bare_loop=$2
page=${3:-}
idle_seconds=${IDLE_SECONDS:-10}
settle_seconds=2
limit=0.2

scratch=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

start_xvfb() {
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$scratch/display" ]; then
            export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"
            return
        fi
        sleep 0.1
    done
    echo "idle_cpu.sh: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 2
}

stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# Nanoseconds on the processor of every thread of a process.
processor_ns() {
    local total=0 task
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$task" && total=$((total + ns))
    done
    echo "$total"
}

# Sets measured_ns to the processor nanoseconds a program spends in idle_seconds of idling.
measure() {
    start_xvfb
    rm -f "$scratch/quiet"
    mkfifo "$scratch/quiet"
    # Held open for writing, so the program's input never ends and never has a byte.
    exec 4<>"$scratch/quiet"
    env -u LP_NUM_THREADS "$1" <"$scratch/quiet" >/dev/null 2>"$scratch/program.log" &
    program_pid=$!
    sleep "$settle_seconds"
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "idle_cpu.sh: $1 ended early:" >&2
        cat "$scratch/program.log" >&2
        wait "$program_pid" 2>/dev/null || true
        program_pid=
        exec 4>&-
        stop_xvfb
        return 1
    fi
    local before after
    before=$(processor_ns "$program_pid")
    sleep "$idle_seconds"
    after=$(processor_ns "$program_pid")
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    exec 4>&-
    stop_xvfb
    measured_ns=$((after - before))
}

# A program that could not keep its window (the X server went away under it, say) is given two
# more tries before the measurement is given up.
measure_with_retries() {
    local attempt
    for attempt in 1 2 3; do
        echo "Measuring $1 for ${idle_seconds} s of idling..."
        if measure "$1"; then
            return 0
        fi
    done
    echo "idle_cpu.sh: $1 could not be measured" >&2
    exit 2
}

measure_with_retries "$bare_loop"
bare_ns=$measured_ns
measure_with_retries "$emulator"
emulator_ns=$measured_ns

report=$(python3 - "$bare_ns" "$emulator_ns" "$idle_seconds" "$limit" <<'EOF'
import sys
bare, emulator, seconds, limit = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
ratio = emulator / bare
verdict = "met" if ratio <= limit else "MISSED"
import datetime, os
fields = {}
try:
    with open("/proc/cpuinfo", encoding="utf-8") as cpuinfo:
        for entry in cpuinfo:
            key, _, value = entry.partition(":")
            fields.setdefault(key.strip(), value.strip())
except OSError:
    pass
model = fields.get("model name", "unknown processor")
if "cpu family" in fields and "model" in fields:
    model += f" (family {fields['cpu family']}, model {fields['model']})"
print(f"Measured by `make idle-cpu` on {datetime.date.today()}, {model}, "
      f"{os.cpu_count()} logical processors.")
print()
def line(name, ns):
    return f"| {name} | {ns / 1e6:.0f} ms | {100 * ns / (seconds * 1e9):.2f}% |"
print(f"| Idling for {seconds:.0f} s under Xvfb | Processor time | Share of one processor |")
print("|---|---|---|")
print(line("bare SFML loop", bare))
print(line("display-emulator", emulator))
print()
print(f"display-emulator / bare loop: {ratio:.2f}x (limit {limit}x): {verdict}")
EOF
)
echo
echo "$report"

if [ -n "$page" ]; then
    printf '%s\n' "$report" | "$(dirname "$0")/../scripts/readme-block.py" "$page" idle
fi

python3 -c "import sys; sys.exit(0 if $emulator_ns / $bare_ns <= $limit else 1)"
