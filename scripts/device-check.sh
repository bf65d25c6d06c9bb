#!/usr/bin/env bash
# The same bytes on the device: runs the render battery and the firmware demonstration on an
# emulated Cortex-M4 (QEMU's mps2-an386, through semihosting), built once with the FPU and once
# with soft float, and the same sources built for the desktop, and checks that every hash and
# every frame agree. On a mismatch it names the first call that differs and its pixels. The
# battery's hashes are also checked against a recorded reference, by blocks of calls, since a
# change of the renderer's arithmetic moves the desktop and the device alike.
#
# Usage: scripts/device-check.sh [--large | --record]
#   --large    a larger battery and every arc of radius 0 to 150 against every whole degree
#   --record   record the reference anew from the desktop (after a deliberate change of pixels)
# Environment: BUILD_DIR (the desktop build, default build), FIRMWARE_BUILD_DIR (soft float,
# default build/firmware), FIRMWARE_HARD_BUILD_DIR (default build/firmware-hard), JOBS.
set -euo pipefail
cd "$(dirname "$0")/.."

battery_arguments=(--operations 100000 --arc-radius 150 --arc-radius-step 2 --arc-angle-step 3
    --panel-operations 12000)
reference=firmware/qemu/render_battery.reference
record=false
case "${1:-}" in
    "") ;;
    --large) battery_arguments=(--operations 1000000 --arc-radius 150 --panel-operations 120000) reference= ;;
    --record) record=true ;;
    --help)
        sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "device-check: unknown argument '$1' (see --help)" >&2
        exit 2
        ;;
esac

desktop_build=${BUILD_DIR:-build}
soft_build=${FIRMWARE_BUILD_DIR:-build/firmware}
hard_build=${FIRMWARE_HARD_BUILD_DIR:-build/firmware-hard}
jobs=${JOBS:-$(nproc)}
output=build/device-check
qemu_seconds=900

if ! command -v qemu-system-arm >/dev/null; then
    echo "device-check: FAILED: qemu-system-arm not found, so the device check cannot run;" \
        "install it with scripts/install-dependencies.sh firmware (Debian: qemu-system-arm)" >&2
    exit 1
fi

if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
    cmake --preset default -B "$desktop_build" >/dev/null
fi
cmake --build "$desktop_build" -j "$jobs" --target render_battery firmware_demo >/dev/null
# The fonts of any size the desktop battery was built with, imported there, for the device too.
font_list=$desktop_build/tests/device/device_font_sources.txt
if [ ! -f "$font_list" ]; then
    font_list=
fi
FIRMWARE_FONT_SOURCES=$font_list FIRMWARE_BUILD_DIR=$soft_build FIRMWARE_FLOAT_ABI=soft \
    scripts/firmware-build.sh
FIRMWARE_FONT_SOURCES=$font_list FIRMWARE_BUILD_DIR=$hard_build FIRMWARE_FLOAT_ABI=hard \
    scripts/firmware-build.sh
rm -rf "$output"
mkdir -p "$output"

# The images to compare, one per line: a name, the image's path below a firmware build, the
# desktop program's path below the desktop build, then the frame's symbol and width for
# programs that leave a frame in memory, or "-" for the battery, which prints its own hashes.
# Another firmware program that draws into a global frame joins with add_qemu_image in
# firmware/qemu/CMakeLists.txt, add_firmware_program_for_desktop in tests/device/CMakeLists.txt,
# its desktop target in the cmake --build line above, and a line here.
images="render-battery qemu/render-battery-qemu.elf tests/device/render_battery - -
firmware-demo qemu/firmware-demo-qemu.elf tests/device/firmware_demo frame 400"

# Runs an image under QEMU with the given command-line arguments for its main.
run_on_device() {
    local image=$1
    shift
    local semihosting=enable=on,target=native,arg=$(basename "$image")
    for argument in "$@"; do
        semihosting+=",arg=${argument//,/,,}"  # QEMU reads ",," as a comma
    done
    timeout "$qemu_seconds" qemu-system-arm -M mps2-an386 -nographic -monitor none -serial none \
        -semihosting-config "$semihosting" -kernel "$image" </dev/null
}

# A symbol's address (hexadecimal) and size in bytes, from an ARM image.
symbol_range() {
    arm-none-eabi-nm -S "$1" | awk -v name="$2" '$4 == name {print $1, $2}' |
        while read -r address size; do echo "$address:$((16#$size))"; done
}

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
    echo "device-check: FAILED: $*" >&2
    failed=$((failed + 1))
}

# The bytes of a dump (the hexadecimal lines after its header line, up to "exit" or "end").
dump_bytes() {
    awk 'NR > 1 && /^[0-9a-f]+$/ {printf "%s", $0}' "$1"
}

# Lists the pixels in which two hexadecimal byte strings of a buffer WIDTH pixels wide differ.
differing_pixels() {
    awk -v width="$1" -v a="$2" -v b="$3" -v label_a="$4" -v label_b="$5" '
    function byte(s, i) {
        return (index("0123456789abcdef", substr(s, i, 1)) - 1) * 16 + index("0123456789abcdef", substr(s, i + 1, 1)) - 1
    }
    BEGIN {
        shown = 0; count = 0
        for (i = 1; i <= length(a) || i <= length(b); i += 2) {
            x_a = byte(a, i); x_b = byte(b, i)
            if (x_a == x_b) continue
            for (bit = 0; bit < 8; ++bit) {
                mask = 2 ^ (7 - bit)
                p_a = int(x_a / mask) % 2; p_b = int(x_b / mask) % 2
                if (p_a == p_b) continue
                n = ((i - 1) / 2) * 8 + bit
                ++count
                if (shown < 20) {
                    if (width > 0) {
                        printf "    pixel (%d, %d): %s %d, %s %d\n", n % width, int(n / width), label_a, p_a, label_b, p_b
                    } else {
                        printf "    bit %d: %s %d, %s %d\n", n, label_a, p_a, label_b, p_b
                    }
                    ++shown
                }
            }
        }
        if (count > shown) printf "    ... %d differing bits in all\n", count
    }'
}

# Checks that a run printed its closing lines.
finished() {
    local file=$1 what=$2
    if ! grep -qx 'end' "$file" && [ "$what" = battery ]; then
        fail "$file: the run stopped before its end (see the file)"
        return 1
    fi
    if [ "$what" = device ] && ! grep -qx 'exit 0' "$file"; then
        fail "$file: the image did not exit with status 0 (a fault or a time-out)"
        return 1
    fi
    return 0
}

# Compares one device run of the battery with the desktop's; on a mismatch, dumps both buffers
# after the first differing call and shows the pixels.
compare_battery() {
    local abi=$1 image=$2 desktop_program=$3 device_file=$4 desktop_file=$5
    finished "$device_file" device && finished "$device_file" battery || return 0
    local calls=$device_file.calls first
    grep -v '^exit ' "$device_file" >"$calls" || true
    first=$(cmp "$desktop_file" "$calls" 2>&1 | sed -n 's/.*line \([0-9]*\).*/\1/p' | head -1 || true)

    if cmp -s "$desktop_file" "$calls"; then
        echo "device-check: render battery, $abi float: $(grep -c '^[0-9]' "$desktop_file") calls agree with the desktop"
        pass
        return 0
    fi
    local desktop_line device_line call
    desktop_line=$(sed -n "${first}p" "$desktop_file")
    device_line=$(sed -n "${first}p" "$calls")
    call=${desktop_line%% *}
    fail "render battery, $abi float: call $call differs from the desktop
    desktop: $desktop_line
    device:  $device_line"
    if [[ "$call" =~ ^[0-9]+$ ]]; then
        ./"$desktop_program" "${battery_arguments[@]}" --dump "$call" >"$output/dump-desktop.txt"
        run_on_device "$image" "${battery_arguments[@]}" --dump "$call" >"$output/dump-$abi.txt" || true
        local width
        width=$(awk 'NR == 1 {print $3}' "$output/dump-desktop.txt")
        echo "    the buffer after call $call ($(head -1 "$output/dump-desktop.txt" | cut -d' ' -f5-)):" >&2
        differing_pixels "$width" "$(dump_bytes "$output/dump-desktop.txt")" \
            "$(dump_bytes "$output/dump-$abi.txt")" desktop device >&2
    fi
}

# Compares the frame a device run left in memory with the desktop's.
compare_frame() {
    local name=$1 abi=$2 width=$3 device_file=$4 desktop_file=$5
    finished "$device_file" device || return 0
    local device_bytes desktop_bytes
    device_bytes=$(dump_bytes "$device_file")
    desktop_bytes=$(dump_bytes "$desktop_file")
    if [ -n "$device_bytes" ] && [ "$device_bytes" = "$desktop_bytes" ]; then
        echo "device-check: $name, $abi float: the frame ($((${#device_bytes} / 2)) bytes) equals the desktop's"
        pass
        return 0
    fi
    fail "$name, $abi float: the frame differs from the desktop's"
    differing_pixels "$width" "$desktop_bytes" "$device_bytes" desktop device >&2
}

# "FIRST-LAST DIGEST" for each block of 1000 lines of a battery's output.
block_digests() {
    local lines first=1 last
    lines=$(wc -l <"$1")
    while [ "$first" -le "$lines" ]; do
        last=$((first + 999))
        [ "$last" -gt "$lines" ] && last=$lines
        echo "$first-$last $(sed -n "${first},${last}p;${last}q" "$1" | md5sum | cut -d' ' -f1)"
        first=$((last + 1))
    done
}

# The desktop's battery output against the recorded reference, or recorded as the reference.
check_reference() {
    local desktop_file=$1 header="# render_battery ${battery_arguments[*]}"
    if $record; then
        { echo "$header"; block_digests "$desktop_file"; } >"$reference"
        echo "device-check: recorded $reference"
        return 0
    fi
    if [ "$(head -1 "$reference")" != "$header" ]; then
        fail "$reference was recorded for other arguments; record it with $0 --record"
        return 0
    fi
    local block
    block=$(diff <(tail -n +2 "$reference") <(block_digests "$desktop_file") | sed -n 's/^> \([0-9-]*\) .*/\1/p' | head -1 || true)
    if [ -z "$block" ] && [ "$(tail -n +2 "$reference" | wc -l)" -eq "$(block_digests "$desktop_file" | wc -l)" ]; then
        echo "device-check: render battery: the desktop's hashes equal the recorded reference"
        pass
        return 0
    fi
    fail "render battery: lines ${block:-?} of the desktop's output ($desktop_file) hash other" \
        "pixels than recorded in $reference; the renderer's pixels changed. If that is" \
        "intended, record the reference again with $0 --record"
}

# Every image on every float ABI and the desktop, all at once, then the comparisons.
pids=()
while read -r name image desktop_program symbol width; do
    desktop=$desktop_build/$desktop_program
    if [ "$symbol" = - ]; then
        ./"$desktop" "${battery_arguments[@]}" >"$output/$name-desktop.txt" &
        pids+=($!)
        for abi in soft hard; do
            build=$soft_build
            [ "$abi" = hard ] && build=$hard_build
            run_on_device "$build/$image" "${battery_arguments[@]}" >"$output/$name-$abi.txt" &
            pids+=($!)
        done
    else
        bytes=$(symbol_range "$soft_build/$image" "$symbol" | cut -d: -f2)
        ./"$desktop" "--symbol=$symbol:$bytes" >"$output/$name-desktop.txt" &
        pids+=($!)
        for abi in soft hard; do
            build=$soft_build
            [ "$abi" = hard ] && build=$hard_build
            run_on_device "$build/$image" "--memory=$(symbol_range "$build/$image" "$symbol")" \
                >"$output/$name-$abi.txt" &
            pids+=($!)
        done
    fi
done <<<"$images"
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

while read -r name image desktop_program symbol width; do
    for abi in soft hard; do
        build=$soft_build
        [ "$abi" = hard ] && build=$hard_build
        if [ "$symbol" = - ]; then
            compare_battery "$abi" "$build/$image" "$desktop_build/$desktop_program" \
                "$output/$name-$abi.txt" "$output/$name-desktop.txt"
        else
            compare_frame "$name" "$abi" "$width" "$output/$name-$abi.txt" "$output/$name-desktop.txt"
        fi
    done
done <<<"$images"
if [ -n "$reference" ]; then
    check_reference "$output/render-battery-desktop.txt"
fi

echo "device-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
