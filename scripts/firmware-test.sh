#!/usr/bin/env bash
# Builds the firmware images and checks what the demonstration image and the examples' images
# (the weather station, the shelf label) carry: exactly the fonts they use, nothing of the heap,
# of exceptions or of an operating system, a vector table that a Cortex-M4 can boot from, their
# frame in RAM, and their imported icons in flash.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FIRMWARE_BUILD_DIR:-build/firmware}
scripts/firmware-build.sh
library=$build/renderer/liblowlevelrenderer.a

passed=0
failed=0
check() {
    local description=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "firmware-test: FAILED: $description" >&2
        failed=$((failed + 1))
    fi
}

# "name size-in-bytes" for every font table defined in a file.
font_symbols() {
    arm-none-eabi-nm -S --defined-only "$1" | while read -r _ size _ name; do
        case $name in font_*) echo "$name $((16#$size))" ;; esac
    done
}

# The contrast that matters: the library offers every font, an image keeps the ones it names.
font_sources=$(find renderer/fonts -name '*.cpp' | wc -l)
library_fonts=$(font_symbols "$library")
check "the library defines one 576-byte table per font source ($font_sources)" \
    test "$(echo "$library_fonts" | grep -c ' 576$')" -eq "$font_sources"

# The registry names every font, so it lives apart: an image that uses it carries them all.
registry_fonts=$(font_symbols "$build/footprint-font_registry.elf" | grep -c ' 576$' || true)
check "an image that uses the font registry carries all $font_sources fonts (found: $registry_fonts)" \
    test "$registry_fonts" -eq "$font_sources"

# Word 1 of the vector table, at the start of flash, is the reset handler with the Thumb bit set.
symbol_address() {
    arm-none-eabi-nm "$image" | awk -v name="$1" '$3 == name {print $1}'
}

# check_image IMAGE FRAME_BYTES FONTS...: the image carries exactly those fonts (a built-in
# font's 576-byte table, or a font of any size given as NAME=BYTES, the bytes of its Font) and
# nothing of the heap, boots, and keeps its frame of FRAME_BYTES in .bss.
check_image() {
    image=$1
    expected_frame_bytes=$2
    shift 2
    local name expected fonts forbidden reset_vector reset_handler frame_type frame_bytes
    name=$(basename "$image")
    expected=$(for font in "$@"; do
        case $font in
            *=*) echo "${font%%=*} ${font#*=}" ;;
            *) echo "$font 576" ;;
        esac
    done)
    fonts=$(font_symbols "$image")
    check "$name carries exactly the fonts $* (found: $(echo ${fonts:-none}))" \
        test "$fonts" = "$expected"

    forbidden=$(arm-none-eabi-nm --defined-only "$image" | awk '{print $3}' |
        grep -E '^(malloc|_malloc_r|free|_free_r|_sbrk|_Zn[wa]j.*|_Zd[la]Pv.*|__cxa_.*|_Unwind_.*|__gxx_personality_v0|abort|exit)$' || true)
    check "no heap, exception or exit machinery in $name (found: $(echo $forbidden))" \
        test -z "$forbidden"

    check "the vector table of $name is at the start of flash" \
        test "$(symbol_address vector_table)" = 08000000
    reset_vector=$(arm-none-eabi-objcopy -O binary -j .isr_vector "$image" /dev/stdout |
        od -An -tx4 -j4 -N4 | tr -d ' ')
    reset_handler=$(symbol_address Reset_Handler)
    check "the reset vector of $name ($reset_vector) points at Reset_Handler ($reset_handler) in Thumb state" \
        test "$((16#$reset_vector))" -eq "$((16#$reset_handler | 1))"

    frame_type=$(arm-none-eabi-nm -S "$image" | awk '$4 == "frame" {print $3}')
    check "the frame of $name is in .bss" test "$frame_type" = "B"
    frame_bytes=$(arm-none-eabi-nm -S "$image" | awk '$4 == "frame" {print $2}')
    check "the frame of $name is $expected_frame_bytes bytes" \
        test "$((16#${frame_bytes:-0}))" -eq "$expected_frame_bytes"
}

check_image "$build/firmware-demo.elf" 15000 font_acme_5_outlines
# The demonstration image's imported icon is constant data in flash (the linker script puts
# .rodata in .text), its bytes packed at compile time: 11 rows of 3 bytes, and the Bitmap itself.
icon=$(arm-none-eabi-nm -S "$build/firmware-demo.elf" |
    awk '$4 ~ /battery_icon/ {print $2 $3}' | sort | tr '\n' ' ')
check "the imported icon is 33 bytes and a 12-byte Bitmap in flash (found: ${icon:-none})" \
    test "$icon" = "0000000cT 00000021t "
# The examples' screens: the fonts that come with the renderer that they draw in (a Font of 52
# bytes each, its tables beside it), the weather station's text font for the typed line, and
# the default font that the constructor names.
font_bytes=52
check_image "$build/firmware-weather.elf" 15000 font_BMplain font_acme_5_outlines \
    font_sans_14=$font_bytes font_sans_bold_56=$font_bytes
check_image "$build/firmware-shelf-label.elf" $((296 * 128 / 8)) font_acme_5_outlines \
    font_bold_24=$font_bytes font_sans_14=$font_bytes font_sans_bold_56=$font_bytes
# Its three imported sky icons are in flash too: 64 rows of 8 bytes and a 12-byte Bitmap each.
icons=$(arm-none-eabi-nm -S "$build/firmware-weather.elf" |
    awk '$4 ~ /(sun|cloud|rain)_icon/ {print $2 $3}' | sort | tr '\n' ' ')
check "the sky icons are 512 bytes and a 12-byte Bitmap each in flash (found: ${icons:-none})" \
    test "$icons" = "0000000cT 0000000cT 0000000cT 00000200t 00000200t 00000200t "

# The panels' runs come only with the Panel constructor: an image of today's layout carries none.
# Each routine counts once, however many rotations it is compiled for.
panel_code() {
    arm-none-eabi-nm -C "$1" | grep -oE 'panel_(fill_row|set_pixel)(<[0-9]+>)?\(' |
        sed 's/<.*//; s/($//' | sort -u | wc -l
}
check "the demonstration image (today's layout) carries no panel routines" \
    test "$(panel_code "$build/firmware-demo.elf")" -eq 0
check "an image that builds a renderer from a Panel carries them" \
    test "$(panel_code "$build/footprint-panels.elf")" -eq 2

# The OLED status example draws into the controller's pages: its image carries the panel
# routines, its font, and a frame of 8 pages of 128 columns in RAM.
check_image "$build/firmware-oled-status.elf" 1024 font_5x5 font_acme_5_outlines
check "the OLED status image builds its renderer from a Panel" \
    test "$(panel_code "$build/firmware-oled-status.elf")" -eq 2

echo "firmware-test: $passed passed, $failed failed"
arm-none-eabi-size "$build/firmware-demo.elf" "$build/firmware-weather.elf" \
    "$build/firmware-shelf-label.elf" \
    "$build/firmware-oled-status.elf"
[ "$failed" -eq 0 ]
