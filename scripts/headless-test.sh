#!/usr/bin/env bash
# The build without a window (-DDISPLAY_EMULATOR_WINDOW=OFF) as on a machine with no SFML, X11 or
# GL: CMake is kept from finding any of them, display-emulator and the tools must build and link
# none of them, and a headless run must write, read and check its pictures.
set -euo pipefail
cd "$(dirname "$0")/.."

work=${HEADLESS_TEST_DIR:-build/headless-test}
rm -rf "$work"
mkdir -p "$work/run"

# The preset "headless", with SFML, X11 and GL kept out of reach as on a machine without them.
cmake --no-warn-unused-cli --preset headless -B "$work/cmake" \
    -DCMAKE_DISABLE_FIND_PACKAGE_SFML=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON >/dev/null
cmake --build "$work/cmake" -j "${JOBS:-4}" --target display-emulator font-import font-export \
    image-import >/dev/null

failed=0
fail() {
    echo "headless-test: FAILED: $1" >&2
    failed=1
}

emulator="$work/cmake/host/display-emulator"
for program in "$emulator" "$work/cmake/tools/font-import" "$work/cmake/tools/font-export" \
    "$work/cmake/tools/image-import"; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    if grep -qiE 'sfml|libX|libGL|libOpenGL' <<<"$needed"; then
        fail "$(basename "$program") links $needed"
    fi
done

# A golden written as PNG and as PBM, each read back and checked, and one that differs.
run="$work/run"
"$emulator" --headless --ticks 3 --input <(printf 'hello\n') --save "$run/golden.png" >/dev/null ||
    fail "the headless run could not save a PNG"
"$emulator" --headless --ticks 3 --input <(printf 'hello\n') --save "$run/golden.pbm" >/dev/null ||
    fail "the headless run could not save a PBM"
for golden in "$run/golden.png" "$run/golden.pbm"; do
    "$emulator" --headless --ticks 3 --input <(printf 'hello\n') --check "$golden" >/dev/null ||
        fail "the same run does not match $golden"
done
status=0
"$emulator" --headless --ticks 3 --input <(printf 'typed') --check "$run/golden.png" >/dev/null \
    2>"$run/differs.txt" ||
    status=$?
if [ "$status" -ne 1 ] || ! grep -q "pixels differ" "$run/differs.txt" ||
    [ ! -s "$run/golden.diff.png" ]; then
    fail "a different picture was not reported with status 1 and a difference picture"
fi
status=0
"$emulator" 2>"$run/window.txt" || status=$?
if [ "$status" -ne 2 ] || ! grep -q "no window" "$run/window.txt"; then
    fail "a run without --headless did not say in one line that the build has no window"
fi

# image-import reads the PNG through the pictures library; other formats need SFML.
"$work/cmake/tools/image-import" --name golden --preview "$run/preview.png" "$run/golden.png" \
    "$run/golden.cpp" ||
    fail "image-import could not read a PNG"
grep -q "Bitmap golden" "$run/golden.cpp" 2>/dev/null && [ -s "$run/preview.png" ] ||
    fail "image-import wrote no source or no preview"
"$emulator" --headless --ticks 2 --record "$run/recording.gif" >/dev/null ||
    fail "the headless run could not record a GIF"
status=0
"$work/cmake/tools/image-import" "$run/recording.gif" "$run/other.cpp" 2>"$run/other.txt" ||
    status=$?
if [ "$status" -eq 0 ] || ! grep -q "PNG" "$run/other.txt"; then
    fail "image-import without SFML took a file that is no PNG"
fi
# font-export writes a PNG sheet and font-import reads it back.
"$work/cmake/tools/font-export" 5x5 "$run/sheet.png" ||
    fail "font-export could not write a PNG sheet"
"$work/cmake/tools/font-import" "$run/sheet.png" --name sheet_font -o "$run/sheet.cpp" ||
    fail "font-import could not read the PNG sheet"

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "headless-test: display-emulator, font-import, font-export and image-import built without" \
    "SFML, X11 or GL; pictures saved, read and checked headless"
