#!/usr/bin/env bash
# font-import and font-export as a user runs them: a real X11 font imported, the source
# compiled into a small program that draws with it, its pixels compared with pcf2bdf's reading
# of the same font; the faults that end with status 2, one line, and no output file; and every
# built-in font exported and imported back to its own picture.
# Usage: font_tools_cli_test.sh FONT_IMPORT FONT_EXPORT CXX SOURCE_DIR RENDERER_LIBRARY WORK_DIR
set -euo pipefail

font_import=$1
font_export=$2
cxx=$3
source_dir=$4
renderer_library=$5
work=$6
misc=/usr/share/fonts/X11/misc

rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# --- A real font, imported, compiled and drawn with. ---
"$font_import" "$misc/5x7.pcf.gz" --name font_x5x7 -o "$work/x5x7.cpp" 2>"$work/import.err"
grep -q "warning: 1 character missing from the font, left empty: DEL (127)" "$work/import.err" ||
    fail "the import of 5x7 does not warn of the missing DEL: $(cat "$work/import.err")"
"$font_import" "$misc/5x7.pcf.gz" --name font_x5x7 >"$work/x5x7-stdout.cpp" 2>/dev/null
cmp -s "$work/x5x7.cpp" "$work/x5x7-stdout.cpp" || fail "--output and standard output differ"

"$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Werror -I"$source_dir" -DIMPORTED_FONT=font_x5x7 \
    "$work/x5x7.cpp" "$source_dir/tests/tools/draw_with_imported_font.cpp" "$renderer_library" \
    -o "$work/draw"
text='Hello, World! g@7~'
"$work/draw" "$text" >"$work/drawn.txt"

# The same text as pcf2bdf reads the font, placed by hand: the baseline (BDF's y = 0) on row
# 6 of the cell, the font box's left edge on column 0.
pcf2bdf -o "$work/5x7.bdf" "$misc/5x7.pcf.gz"
codes=$(printf '%s' "$text" | od -An -tu1 | tr -s ' \n' ' ')
awk -v codes="$codes" '
    function hex_value(text,    i, v) {
        v = 0
        for (i = 1; i <= length(text); i++) v = v * 16 + index("0123456789ABCDEF", toupper(substr(text, i, 1))) - 1
        return v
    }
    $1 == "FONTBOUNDINGBOX" { box_x = $4 }
    $1 == "ENCODING" { code = $2 }
    $1 == "BBX" { w = $2; h = $3; x = $4; y = $5 }
    $1 == "BITMAP" {
        for (r = 0; r < 8; r++) for (c = 0; c < 6; c++) cell[code, r, c] = "."
        for (j = 0; j < h; j++) {
            getline row
            bits = hex_value(row); width = length(row) * 4
            for (i = 0; i < w; i++) {
                if (int(bits / 2 ^ (width - 1 - i)) % 2 == 1) cell[code, 6 - (y + h - 1) + j, x - box_x + i] = "#"
            }
        }
    }
    END {
        n = split(codes, list, " ")
        for (r = 0; r < 8; r++) {
            line = ""
            for (k = 1; k <= n; k++) for (c = 0; c < 6; c++) line = line cell[list[k], r, c]
            print line
        }
    }' "$work/5x7.bdf" >"$work/expected.txt"
if ! cmp -s "$work/drawn.txt" "$work/expected.txt"; then
    fail "text drawn with the imported 5x7 differs from the X11 font:"
    diff "$work/expected.txt" "$work/drawn.txt" >&2 || true
fi

# The same source for a Cortex-M4, as a firmware tree compiles the renderer: one constant
# table of 96 x 6 bytes (the cross compiler comes with make test's firmware packages).
if command -v arm-none-eabi-g++ >/dev/null; then
    arm-none-eabi-g++ -std=c++17 -mcpu=cortex-m4 -mthumb -Os -fno-exceptions -fno-rtti \
        -Wall -Wextra -Wpedantic -Werror -I"$source_dir" -c "$work/x5x7.cpp" -o "$work/x5x7-m4.o"
    table=$(arm-none-eabi-nm -S "$work/x5x7-m4.o" | awk '$4 == "font_x5x7" { print $2 " " $3 }')
    [ "$table" = "00000240 R" ] || fail "font_x5x7 for the Cortex-M4 is not 576 bytes of read-only data: $table"
else
    echo "font tools: no arm-none-eabi-g++, the Cortex-M4 compile is left out"
fi

# --- Faults: status 2, one line on standard error, no output file, an old one untouched. ---
"$font_export" font_5x5 "$work/5x5.bdf"
head -c 2000 "$work/5x5.bdf" >"$work/truncated.bdf"
awk 'after_bitmap && !done { print "G0"; done = 1; next } { print; after_bitmap = $0 == "BITMAP" }' \
    "$work/5x5.bdf" >"$work/bad-row.bdf"
head -c 2000 "$misc/5x7.pcf.gz" >"$work/truncated.pcf.gz"
echo "just some text" >"$work/not-a-font.txt"
expect_refusal() {
    local what=$1 message=$2
    shift 2
    rm -f "$work/out.cpp"
    local status=0
    "$font_import" "$@" -o "$work/out.cpp" 2>"$work/refusal.err" || status=$?
    [ "$status" -eq 2 ] || fail "$what: exit status $status, not 2"
    [ "$(wc -l <"$work/refusal.err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/refusal.err")"
    grep -qF -- "$message" "$work/refusal.err" || fail "$what: \"$(cat "$work/refusal.err")\" does not say \"$message\""
    [ ! -e "$work/out.cpp" ] || fail "$what: an output file was left"
    [ -z "$(find "$work" -name '.font-output-*')" ] || fail "$what: a temporary file was left"
}
expect_refusal "not a font" "not a font" "$work/not-a-font.txt"
expect_refusal "truncated BDF" "truncated: the file ends" "$work/truncated.bdf"
expect_refusal "truncated PCF" "truncated gzip data" "$work/truncated.pcf.gz"
expect_refusal "malformed row" "bitmap row \"G0\" is not 2 hex digits" "$work/bad-row.bdf"
expect_refusal "too tall" "glyph space (32) is 6 x 9 pixels, larger than the 6 x 8 cell" "$misc/6x9.pcf.gz" --format cell
expect_refusal "name not an identifier" "\"9lives\" is not a C++ identifier" "$misc/5x7.pcf.gz" --name 9lives
expect_refusal "name a keyword" "\"int\" is a C++ keyword" "$misc/5x7.pcf.gz" --name int
expect_refusal "missing file" "cannot open" "$work/no-such-font.bdf"
expect_refusal "baseline out of range" "--baseline needs a row from 0 to 7" "$misc/5x7.pcf.gz" --baseline 9

echo "an older source" >"$work/kept.cpp"
"$font_import" "$misc/6x9.pcf.gz" --format cell -o "$work/kept.cpp" 2>/dev/null &&
    fail "6x9 was imported into the cell without --crop"
[ "$(cat "$work/kept.cpp")" = "an older source" ] || fail "a failed import changed an existing output"

"$font_import" "$misc/6x9.pcf.gz" --crop -o "$work/x6x9.cpp" 2>"$work/crop.err" ||
    fail "6x9 with --crop was refused: $(cat "$work/crop.err")"
grep -q "warning: 95 glyphs cropped to the cell; lit pixels lost: .*'g' (103) " "$work/crop.err" ||
    fail "--crop does not list what it cut: $(cat "$work/crop.err")"

# --- Every built-in font out through BDF and the PNG sheet and back to its own picture. ---
pictures() { grep '^    "' "$1"; }
fonts=$("$font_export" --list | head -13)
[ "$("$font_export" --list | wc -l)" -eq 16 ] ||
    fail "font-export --list does not name the 13 built-in fonts and the 3 bundled ones"
for font in $fonts; do
    for format in bdf png; do
        "$font_export" "$font" "$work/$font.$format"
        "$font_import" "$work/$font.$format" --name "$font" -o "$work/$font-$format.cpp" 2>/dev/null
        pictures "$work/$font-$format.cpp" | cmp -s - <(pictures "$source_dir/renderer/fonts/${font#font_}.cpp") ||
            fail "$font through $format does not come back as renderer/fonts/${font#font_}.cpp"
    done
done

# Each of them compiles, under names that start with a digit after "font_" too.
for font in $fonts; do
    "$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Werror -I"$source_dir" -fsyntax-only \
        "$work/$font-png.cpp" || fail "the source imported for $font does not compile"
done
"$font_import" "$misc/4x6.pcf.gz" -o "$work/default-name.cpp" 2>/dev/null
grep -q '^DEFINE_FONT_FROM_SHEET(font_4x6, ' "$work/default-name.cpp" ||
    fail "the default name of 4x6.pcf.gz is not font_4x6"
"$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Werror -I"$source_dir" -fsyntax-only \
    "$work/default-name.cpp" || fail "the source imported as font_4x6 does not compile"

# --- Fonts of any size: the format chosen, --range, --fallback, and their faults. ---
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
# The opening comment of a source as one line.
opening() { sed -n 's|^// ||p' "$1" | tr '\n' ' '; }
compiles() {
    "$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Werror -I"$source_dir" -c "$1" -o "$1.o"
}
"$font_import" "$misc/10x20.pcf.gz" -o "$work/x10x20.cpp" 2>"$work/x10x20.err" ||
    fail "10x20 was refused: $(cat "$work/x10x20.err")"
grep -q '^extern const Font font_10x20;$' "$work/x10x20.cpp" || fail "10x20 is not written as a Font"
compiles "$work/x10x20.cpp" || fail "the Font source of 10x20 does not compile"
grep -q '^DEFINE_FONT_FROM_SHEET' "$work/x5x7.cpp" || fail "5x7 is not written in the cell format"
"$font_import" "$misc/5x7.pcf.gz" --format font -o "$work/x5x7-font.cpp" 2>/dev/null
grep -q '^extern const Font font_5x7;$' "$work/x5x7-font.cpp" || fail "--format font is not a Font"
"$font_import" "$misc/6x9.pcf.gz" -o "$work/x6x9-font.cpp" 2>/dev/null ||
    fail "6x9, larger than the cell, is not imported as a Font"
"$font_import" "$misc/10x20.pcf.gz" --range 0x410-0x44F -o "$work/cyrillic.cpp" 2>/dev/null
opening "$work/cyrillic.cpp" | grep -q "; 65 glyphs, fallback U+003F" ||
    fail "--range 0x410-0x44F does not give 64 letters and the fallback: $(head -2 "$work/cyrillic.cpp")"
"$font_import" "$misc/10x20.pcf.gz" --fallback 0x2A -o "$work/star.cpp" 2>/dev/null
opening "$work/star.cpp" | grep -q "fallback U+002A" || fail "--fallback 0x2A is not the fallback"
"$font_import" "$dejavu" --size 16 -o "$work/dejavu.cpp" 2>/dev/null ||
    fail "DejaVu Sans at 16 pixels was refused"
opening "$work/dejavu.cpp" | grep -q "(TrueType at 16 pixels); 191 glyphs" ||
    fail "DejaVu Sans at 16 pixels: $(head -2 "$work/dejavu.cpp")"
compiles "$work/dejavu.cpp" || fail "the Font source of DejaVu Sans does not compile"
expect_refusal "no glyph for the fallback" "the font has no glyph for the fallback U+10FFFF" \
    "$misc/10x20.pcf.gz" --fallback 0x10FFFF
expect_refusal "TrueType without a size" "needs --size from 4 to 255 pixels" "$dejavu"
expect_refusal "size below the limit" "--size needs a pixel size from 4 to 255" "$dejavu" --size 3
expect_refusal "size above the limit" "--size needs a pixel size from 4 to 255" "$dejavu" --size 256
expect_refusal "range backwards" "the range \"126-32\" ends before it starts" "$dejavu" --size 9 --range 126-32
expect_refusal "range not a number" "\"0xZZ\" is not a code point" "$misc/5x7.pcf.gz" --range 0xZZ
expect_refusal "format unknown" "--format needs cell or font" "$misc/5x7.pcf.gz" --format round
expect_refusal "crop with font" "not with --format font" "$misc/5x7.pcf.gz" --format font --crop

# --- Nothing from the input file or its name reaches the generated source but comment text. ---
hostile_name=$'$work/evil\nint injected = 1;\n#define IMPORTED 1\n.bdf'
hostile_name=${hostile_name/\$work/$work}
sed 's/^FONT_ASCENT 7$/COPYRIGHT "ends in a backslash \\"\nFONT_ASCENT 7/; s/^STARTPROPERTIES 5$/STARTPROPERTIES 6/' \
    "$work/5x5.bdf" >"$hostile_name"
grep -q 'backslash \\"$' "$hostile_name" || fail "the hostile BDF has no COPYRIGHT ending in a backslash"
for format in cell font; do
    "$font_import" "$hostile_name" --name font_hostile --format "$format" -o "$work/hostile-$format.cpp" 2>/dev/null ||
        fail "the hostile file was refused in the $format format"
    compiles "$work/hostile-$format.cpp" || fail "the $format source of the hostile file does not compile"
    ! nm "$work/hostile-$format.cpp.o" | grep -q injected || fail "the file name defined a symbol ($format)"
    ! grep -q '^#define IMPORTED\|\\$' "$work/hostile-$format.cpp" ||
        fail "a directive or a line-splicing backslash reached the $format source"
done

# --- Fonts of any size out through BDF and the PNG sheet and back: the same tables. ---
tables() { grep -v '^//' "$1"; }
bundled=$(dirname "$font_import")/bundled_fonts/generated
for font in font_sans_14 font_bold_24 font_sans_bold_56; do
    "$font_export" --list | grep -qx "$font" || fail "font-export --list does not name $font"
    for format in bdf png; do
        "$font_export" "$font" "$work/$font.$format" || fail "$font could not be exported as $format"
        "$font_import" "$work/$font.$format" --name "$font" --range 32-126,160-255,0x20AC \
            -o "$work/$font-again-$format.cpp" 2>/dev/null
        tables "$work/$font-again-$format.cpp" | cmp -s - <(tables "$bundled/$font.cpp") ||
            fail "$font through $format does not come back as the build's $font.cpp"
    done
done
for format in bdf png; do
    "$font_export" "$dejavu" --size 16 "$work/dejavu.$format" ||
        fail "DejaVu Sans at 16 pixels could not be exported as $format"
    "$font_import" "$work/dejavu.$format" --name font_DejaVuSans -o "$work/dejavu-again-$format.cpp" 2>/dev/null
    tables "$work/dejavu-again-$format.cpp" | cmp -s - <(tables "$work/dejavu.cpp") ||
        fail "DejaVu Sans through $format does not come back as its direct import"
done
grep -q '^KERNING_PAIR "65 86 -' "$work/dejavu.bdf" || fail "the BDF of DejaVu Sans has no kerning for AV"

"$font_import" --help | grep -q "usage: font-import" || fail "font-import --help"
"$font_export" --help | grep -q "usage: font-export" || fail "font-export --help"

[ "$failures" -eq 0 ] || exit 1
echo "font tools: every check passed"
