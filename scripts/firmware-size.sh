#!/usr/bin/env bash
# Measures the renderer's flash footprint on a Cortex-M4 (-Os, Thumb-2, newlib-nano) from the
# map files of the firmware images, prints the tables, and rewrites them in docs/firmware.md
# between the firmware-size markers.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FIRMWARE_BUILD_DIR:-build/firmware}
scripts/firmware-build.sh

# The families, their titles and operations: firmware/operation_families.txt.
families=()
declare -A operations=() titles=()
while IFS='|' read -r family title list; do
    family=$(echo "$family" | xargs)
    families+=("$family")
    titles[$family]=$(echo "$title" | xargs)
    operations[$family]=$(echo "$list" | sed 's/^ *//; s/ *$//')
done < <(grep -E '^[a-z_]+ *[|]' firmware/operation_families.txt)

# Sums the input sections that a linked image places in flash (.text, .rodata, .data) by what
# they come from: one of the renderer's families, a font, a library helper, or the program.
# Prints "key bytes" lines; keys: the families, other:MEMBER (a renderer source in no family),
# font:NAME, library, program.
flash_by_origin() {
    awk -v families="${families[*]}" '
        BEGIN { split(families, list, " "); for (i in list) is_family[list[i]] = 1 }
        function hex(s,    i, n, d) {
            n = 0
            s = tolower(substr(s, 3))
            for (i = 1; i <= length(s); i++) {
                d = index("0123456789abcdef", substr(s, i, 1)) - 1
                n = n * 16 + d
            }
            return n
        }
        function add(name, size, file,    key, member) {
            if (name !~ /^\.(text|rodata|data)/ || size == 0) {
                return
            }
            if (name ~ /font_/) {
                key = name
                sub(/^.*font_/, "font:", key)
            } else if (name ~ /16LowLevelRenderer9set_pixel|21is_point_in_clip_rect/) {
                key = "pixels"  # the inline pixel routines, wherever a copy was kept
            } else if (file ~ /liblowlevelrenderer\.a\(/) {
                member = file
                sub(/^.*liblowlevelrenderer\.a\(/, "", member)
                sub(/\.cpp\.obj\)$/, "", member)
                key = member in is_family ? member : "other:" member
            } else if (file ~ /\/lib(gcc|c_nano|m|stdc\+\+_nano|g_nano|nosys)\.a\(/) {
                key = "library"
            } else {
                key = "program"
            }
            total[key] += size
        }
        /^Linker script and memory map/ { in_map = 1; next }
        !in_map { next }
        /^ \.[^ ]+ +0x[0-9a-f]+ +0x[0-9a-f]+ / { add($1, hex($3), $4); pending = ""; next }
        /^ \.[^ ]+$/ { pending = $1; next }
        pending != "" && /^ +0x[0-9a-f]+ +0x[0-9a-f]+ / { add(pending, hex($2), $3) }
        { pending = "" }
        END { for (key in total) print key, total[key] }
    ' "$1"
}

# Bytes of one origin in one image (0 when absent).
bytes() {
    flash_by_origin "$build/$1.map" | awk -v key="$2" '$1 == key {n = $2} END {print n + 0}'
}

# Renderer code and library helpers of an image, all families together.
code_and_helpers() {
    flash_by_origin "$build/$1.map" |
        awk '$1 !~ /^(font:|program$)/ {n += $2} END {print n + 0}'
}

# Renderer code that belongs to no family would be counted nowhere: refuse to measure it.
unassigned=$(flash_by_origin "$build/footprint-all.map" | awk '$1 ~ /^other:/ {print substr($1, 7)}')
if [ -n "$unassigned" ]; then
    echo "firmware-size: renderer code outside every family of firmware/operation_families.txt:" $unassigned >&2
    exit 1
fi

table=$(mktemp)
trap 'rm -f "$table"' EXIT
{
    echo "Flash bytes on a Cortex-M4 (\`-mcpu=cortex-m4 -mthumb -Os\`, GCC $(arm-none-eabi-gcc -dumpversion), newlib-nano), measured by \`make firmware-size\` from the map files of \`firmware/\` images."
    echo "*Own code*: the family's functions in an image that uses every operation."
    echo "*Used alone*: the renderer code and library helpers of an image that uses only that family (the constructor included), counting the functions it calls in other families and the compiler and C library helpers it needs, which are also shown on their own. Fonts come on top (below)."
    echo '`set_pixel` and `is_point_in_clip_rect` are inline: where the compiler inlines them, their bytes count with the caller.'
    echo
    echo "| Family | Operations | Own code | Used alone | of which library helpers |"
    echo "|---|---|---:|---:|---:|"
    base_helpers=$(bytes footprint-empty library)
    base_code=$(code_and_helpers footprint-empty)
    own_total=0
    for family in "${families[@]}" all; do
        image=footprint-$family
        used_alone=$(($(code_and_helpers "$image") - base_code))
        helpers=$(($(bytes "$image" library) - base_helpers))
        if [ "$family" = all ]; then
            echo "| **Everything** | all of the above | **$own_total** | **$used_alone** | $helpers |"
        else
            own=$(bytes footprint-all "$family")
            if [ "$own" -eq 0 ]; then
                echo "firmware-size: footprint-all carries no code of $family: does footprint.cpp call it under FOOTPRINT_${family^^}?" >&2
                exit 1
            fi
            own_total=$((own_total + own))
            echo "| ${titles[$family]} | ${operations[$family]} | $own | $used_alone | $helpers |"
        fi
    done
    echo
    echo "Every font table is constant data in a translation unit of its own; an image carries only the tables it names. The constructor names \`font_acme_5_outlines\`, so every image carries that one; \`set_font\` with another adds its 576 bytes."
    echo
    echo "Each built-in font is also a \`Font\` for \`draw_text\` (\`font_5x5_text\`, ...): its glyphs as rows tables made at compile time from the same picture, and the \`Font\` itself, in the same translation unit but carried only by images that name it."
    echo
    echo "| Font | Bytes | As a \`Font\` |"
    echo "|---|---:|---:|"
    arm-none-eabi-nm -S --defined-only "$build/renderer/liblowlevelrenderer.a" |
        awk 'NF == 4 {print $4, $2}' |
        awk '
            function hex(s,    i, n) { n = 0; s = tolower(s); for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return n }
            $1 ~ /^font_/ && $1 !~ /_text$/ { table[$1] = hex($2) }
            $1 ~ /^font_.*_text$/ { name = $1; sub(/_text$/, "", name); as_font[name] += hex($2) }
            $1 ~ /font_.*_tables$/ { name = $1; sub(/^_ZL[0-9]+/, "", name); sub(/_tables$/, "", name); as_font[name] += hex($2) }
            END { for (name in table) printf "| `%s` | %d | %d |\n", name, table[name], as_font[name] }
        ' | sort -f
    # The fonts that come with the project, when a desktop build has imported them: their
    # sources compiled with the firmware's flags.
    generated=${BUILD_DIR:-build}/tools/bundled_fonts/generated
    bundled=$(grep -o '^bundle_font(font_[a-z0-9_]*' tools/bundled_fonts/CMakeLists.txt | cut -c13-)
    if [ -n "$bundled" ] && [ -f "$generated/$(echo "$bundled" | head -1).cpp" ]; then
        echo
        echo "The fonts that come with the project (imported during the desktop build), compiled with the same flags:"
        echo
        echo "| Font | Bytes |"
        echo "|---|---:|"
        for name in $bundled; do
            source=$generated/$name.cpp
            object=$build/$(basename "$source" .cpp).o
            arm-none-eabi-g++ -std=c++17 -mcpu=cortex-m4 -mthumb -Os -fdata-sections -I. \
                -c "$source" -o "$object"
            bytes=$(arm-none-eabi-size -A "$object" | awk '$1 ~ /^\.(rodata|data)/ {n += $2} END {print n + 0}')
            echo "| \`$(basename "$source" .cpp)\` | $bytes |"
        done
    fi
    echo
    read -r demo_text demo_data demo_bss _ < <(arm-none-eabi-size "$build/firmware-demo.elf" | tail -1)
    echo "The demonstration image \`firmware/demo.cpp\` (a frame, a diagonal, a filled and a rounded rectangle, a circle, a filled triangle, a polygon outline and a filled one from constant arrays, a clipped filled circle, a scaled and a plain string in the default font, and a 20 x 11 icon imported by \`image-import\`): $((demo_text + demo_data)) bytes of flash, vector table and start-up included, and $((demo_data + demo_bss)) bytes of RAM, 15000 of them the frame."
} >"$table"

cat "$table"
scripts/readme-block.py docs/firmware.md firmware-size <"$table"
