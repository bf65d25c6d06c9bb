#!/usr/bin/env bash
# Instruction counts of renderer operations on a Cortex-M4, exact and the same on every run:
# firmware/qemu/device_bench.cpp under QEMU's mps2-an386 with -icount shift=10 (one
# instruction, 1024 ns of virtual time), built with the FPU and with soft float, at -O2 and at
# -Os (the firmware build's default). Prints Markdown tables and writes them into docs/firmware.md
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

# The fonts of any size are imported by the desktop build's font-import (tests/device).
desktop_build=${BUILD_DIR:-build}
if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
    cmake --preset default -B "$desktop_build" >/dev/null
fi
cmake --build "$desktop_build" -j "$jobs" --target device_fonts >/dev/null
font_list=$desktop_build/tests/device/device_font_sources.txt
if [ ! -f "$font_list" ]; then
    echo "firmware-bench: $font_list is missing: the desktop build imports the text fonts only with" \
        "xfonts-75dpi installed (scripts/install-dependencies.sh firmware)" >&2
    exit 1
fi
font_sources=$(paste -sd';' "$font_list")

for variant in $variants; do
    abi=${variant%-*}
    level=${variant#*-}
    build=$root/$variant
    cmake -S firmware --preset "$abi" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE="-$level -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-$level -DNDEBUG" \
        "-DFIRMWARE_FONT_SOURCES=$font_sources" >/dev/null
    cmake --build "$build" -j "$jobs" --target device-bench-qemu footprint-core \
        footprint-draw_text >/dev/null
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

    # The text targets, each with its verdict: instructions per lit pixel of three strings (hard
    # float, -O2 and -Os), text_width per character, and the code of draw_text, text_width and
    # UTF-8 decoding at -Os. That code is every function footprint-draw_text (draw_text and
    # text_width with a rows font) has beyond footprint-core (a constructed renderer): the text
    # walk, decoding, glyph lookup, kerning, the rows painter, and the spans' fill_row_bits and
    # put_row_bits, which only glyphs use. Left out: font tables and other data, and
    # LowLevelRenderer::surface(), the one window computation that every shape calls.
    shared_seam='_ZNK16LowLevelRenderer7surfaceEv'

    count_of() {  # operation, variant -> "instructions lit"
        awk -F'|' -v name="$1" '$1 == name {print $2, $3}' "$root/$2/counts.txt"
    }
    added_code() {
        local build=$root/$1
        arm-none-eabi-nm -S --defined-only "$build/footprint-core.elf" | awk '{print $4}' | sort >"$build/core-symbols.txt"
        arm-none-eabi-nm -S --defined-only "$build/footprint-draw_text.elf" |
            awk -v seam="$shared_seam" 'NF == 4 && $3 ~ /^[tTwW]$/ && $4 != seam {print $4, $2}' | sort |
            join -v 1 - "$build/core-symbols.txt" |
            while read -r name size; do
                # Functions only: their names demangle with a parameter list, data names without.
                case $(echo "$name" | arm-none-eabi-c++filt) in *"("*) echo "$name $size" ;; esac
            done |
            while read -r _ size; do echo $((16#$size)); done | awk '{n += $1} END {print n + 0}'
    }
    verdict() {  # value, limit
        awk -v value="$1" -v limit="$2" 'BEGIN {print (value <= limit ? "met" : "NOT MET")}'
    }
    echo
    echo "Text targets (hard float; per lit pixel: instructions over the pixels the string lights):"
    echo
    echo "| Target | -O2 | -Os | Limit | Verdict |"
    echo "|---|---:|---:|---:|---|"
    for target in 'draw_text helvR14 repeated rows "Hello, World 0123456789"|53' \
        'draw_text helvB24 repeated rows "21.5"|26' 'draw_text DejaVu Sans Bold 56 px "21.5"|20'; do
        name=${target%|*}
        limit=${target#*|}
        read -r o2 lit < <(count_of "$name" hard-O2)
        read -r os _ < <(count_of "$name" hard-Os)
        per_o2=$(awk -v n="$o2" -v l="$lit" 'BEGIN {printf "%.1f", n / l}')
        per_os=$(awk -v n="$os" -v l="$lit" 'BEGIN {printf "%.1f", n / l}')
        worse=$(awk -v a="$per_o2" -v b="$per_os" 'BEGIN {print (a > b ? a : b)}')
        echo "| \`$name\`, per lit pixel | $per_o2 | $per_os | $limit | $(verdict "$worse" "$limit") |"
    done
    read -r o2 _ < <(count_of "text_width helvR14, 23 characters" hard-O2)
    read -r os _ < <(count_of "text_width helvR14, 23 characters" hard-Os)
    per_o2=$(awk -v n="$o2" 'BEGIN {printf "%.1f", n / 23}')
    per_os=$(awk -v n="$os" 'BEGIN {printf "%.1f", n / 23}')
    worse=$(awk -v a="$per_o2" -v b="$per_os" 'BEGIN {print (a > b ? a : b)}')
    echo "| \`text_width\` helvR14, per character | $per_o2 | $per_os | 45 | $(verdict "$worse" 45) |"
    code=$(added_code hard-Os)
    echo "| Code of \`draw_text\`, \`text_width\` and UTF-8 decoding, bytes (without \`surface()\`) | | $code | 1200 | $(verdict "$code" 1200) |"
} >"$table"

cat "$table"
scripts/readme-block.py docs/firmware.md firmware-bench <"$table"
