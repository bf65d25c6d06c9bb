#!/usr/bin/env bash
# Instruction counts of renderer operations on a Cortex-M4, exact and the same on every run:
# firmware/qemu/device_bench.cpp under QEMU's mps2-an386 with -icount shift=10 (one
# instruction, 1024 ns of virtual time), built with the FPU and with soft float, at -O2 and at
# -Os (the firmware build's default). Prints a Markdown table and writes it into docs/firmware.md
# between the firmware-bench markers. A measurement, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --help ]; then
    sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi
if ! command -v qemu-system-arm >/dev/null; then
    echo "firmware-bench: qemu-system-arm not found; run scripts/install-dependencies.sh firmware" >&2
    exit 1
fi

root=${FIRMWARE_BENCH_BUILD_DIR:-build/firmware-bench}
jobs=${JOBS:-$(nproc)}
variants="hard-O2 hard-Os soft-O2 soft-Os"

for variant in $variants; do
    abi=${variant%-*}
    level=${variant#*-}
    build=$root/$variant
    cmake -S firmware --preset "$abi" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE="-$level -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-$level -DNDEBUG" \
        >/dev/null
    cmake --build "$build" -j "$jobs" --target device-bench-qemu >/dev/null
    timeout 600 qemu-system-arm -M mps2-an386 -nographic -monitor none -serial none \
        -icount shift=10,align=off,sleep=off -semihosting-config enable=on,target=native \
        -kernel "$build/qemu/device-bench-qemu.elf" </dev/null >"$build/counts.txt"
    if ! grep -qx 'exit 0' "$build/counts.txt"; then
        echo "firmware-bench: the $variant image did not finish (see $build/counts.txt)" >&2
        exit 1
    fi
done

table=$(mktemp)
trap 'rm -f "$table"' EXIT
{
    echo "Instructions on a Cortex-M4 (QEMU mps2-an386, -icount shift=10), GCC $(arm-none-eabi-gcc -dumpversion), newlib-nano; each operation once on a cleared 400 x 300 buffer."
    echo
    echo "| Operation | hard float -O2 | per lit pixel | hard float -Os | soft float -O2 | soft float -Os | lit pixels |"
    echo "|---|---:|---:|---:|---:|---:|---:|"
    awk -F'|' '
        FNR == 1 { ++file }
        $0 == "exit 0" { next }
        {
            if (file == 1) { order[++rows] = $1; lit[$1] = $3 }
            count[$1, file] = $2
        }
        function grouped(n,    s) {
            s = sprintf("%d", n)
            while (s ~ /[0-9][0-9][0-9][0-9]/) sub(/[0-9][0-9][0-9]($|,)/, ",&", s)
            return s
        }
        END {
            for (i = 1; i <= rows; ++i) {
                name = order[i]
                per = ""
                if (lit[name] > 0) {
                    per = count[name, 1] / lit[name]
                    per = per < 100 ? sprintf("%.1f", per) : grouped(int(per + 0.5))
                }
                label = name
                sub(/^[a-z]+_[a-z_]*/, "`&`", label)
                printf "| %s | %s | %s | %s | %s | %s | %s |\n", label, grouped(count[name, 1]), per,
                    grouped(count[name, 2]), grouped(count[name, 3]), grouped(count[name, 4]), grouped(lit[name])
            }
        }
    ' $(for variant in $variants; do echo "$root/$variant/counts.txt"; done)
} >"$table"

cat "$table"
scripts/readme-block.py docs/firmware.md firmware-bench <"$table"
