#!/usr/bin/env bash
# Builds the renderer alone (no SFML, no GoogleTest), installs it into a prefix under build/,
# then builds and runs examples/consumer against that prefix twice: once through CMake's
# find_package and once through pkg-config with a plain compiler command. Then installs the
# renderer with the emulator and fonts components into a second prefix and builds against it
# the README's app (examples/hello, a library for display-emulator --app), the weather station
# (examples/weather_station), the shelf label (examples/shelf_label) and the panel examples
# (examples/oled_status, examples/rotated_label), each checked headless against its picture.
# Last, a font source written by font-import and a picture source written by image-import (the
# tools taken from the main build, TOOLS_BUILD_DIR, default build/) are compiled against the
# renderer's prefix alone and run (tests/package/imported_sources.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

work=${PACKAGE_TEST_DIR:-build/package-test}
prefix=$PWD/$work/prefix
jobs=${JOBS:-$(nproc)}

emulator_prefix=$PWD/$work/emulator-prefix

rm -rf "$prefix" "$prefix.staging" "$work/consumer" "$work/consumer-pkg-config" "$work/imported"
rm -rf "$emulator_prefix" "$work/readme-app" "$work/hello" "$work/weather-station" \
    "$work/shelf-label"
cmake -S . -B "$work/library" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDISPLAY_EMULATOR_HOST=OFF -DDISPLAY_EMULATOR_TESTS=OFF >/dev/null
cmake --build "$work/library" -j "$jobs" >/dev/null
# Installed under one name and used under another: both package files must find the prefix
# from where they are, not from where they were installed.
cmake --install "$work/library" --prefix "$prefix.staging" --component renderer >/dev/null
mv "$prefix.staging" "$prefix"

# The private headers stay in the build: the installed ones must stand on their own.
renderer_headers="./renderer/bitmap.h ./renderer/bitmap_picture.h ./renderer/font.h ./renderer/font_registry.h ./renderer/fonts.h ./renderer/glyph_sheet.h ./renderer/low_level_renderer.h ./renderer/panel.h "
installed_headers=$(cd "$prefix/include" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
if [ "$installed_headers" != "$renderer_headers" ]; then
    echo "package-test: unexpected installed headers: $installed_headers" >&2
    exit 1
fi

echo "package-test: find_package(LowLevelRenderer) from $prefix"
cmake -S examples/consumer -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/consumer" -j "$jobs" >/dev/null
"$work/consumer/consumer"

echo "package-test: pkg-config lowlevelrenderer from $prefix"
mkdir -p "$work/consumer-pkg-config"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs lowlevelrenderer)
# shellcheck disable=SC2086 # the flags are meant to split into words
c++ -std=c++17 -Wall -Wextra -Wpedantic -Werror examples/consumer/main.cpp $flags \
    -o "$work/consumer-pkg-config/consumer"
"$work/consumer-pkg-config/consumer"

# The renderer alone must not offer the emulator component.
mkdir -p "$work/component-probe"
cat >"$work/component-probe/CMakeLists.txt" <<'PROBE'
cmake_minimum_required(VERSION 3.16)
project(ComponentProbe LANGUAGES CXX)
find_package(LowLevelRenderer CONFIG COMPONENTS emulator)
if(LowLevelRenderer_FOUND)
    message(FATAL_ERROR "the renderer-only install claims the emulator component")
endif()
PROBE
if ! probe_output=$(cmake -S "$work/component-probe" -B "$work/component-probe/build" \
    -DCMAKE_PREFIX_PATH="$prefix" 2>&1); then
    echo "$probe_output" >&2
    exit 1
fi

echo "package-test: find_package(LowLevelRenderer COMPONENTS emulator) from $emulator_prefix"
cmake -S . -B "$work/emulator-library" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    >/dev/null
cmake --build "$work/emulator-library" -j "$jobs" --target emulator display-emulator \
    lowlevelrenderer_bundled_fonts >/dev/null
display_emulator=$work/emulator-library/host/display-emulator
for component in renderer emulator fonts; do
    cmake --install "$work/emulator-library" --prefix "$emulator_prefix" \
        --component "$component" >/dev/null
done
installed_headers=$(cd "$emulator_prefix/include" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
expected_headers="./emulator/emulator.h $renderer_headers"
if [ "$installed_headers" != "$expected_headers" ]; then
    echo "package-test: unexpected installed headers: $installed_headers" >&2
    exit 1
fi

# The README's app (examples/hello, as the README shows it): a shared library on the emulator's
# interface alone, run by display-emulator --app on its own 250 x 122 panel.
echo "package-test: the README's app (examples/hello) from $emulator_prefix"
mkdir -p "$work/readme-app"
# The first block of a language in the README's section "Your own screens".
readme_block() {
    awk -v fence="\`\`\`$1" '
        /^## / { in_section = ($0 == "## Your own screens"); next }
        in_section && !in_block && $0 == fence { in_block = 1; next }
        in_block && $0 == "```" { exit }
        in_block { print }
    ' README.md
}
readme_block cpp >"$work/readme-app/hello.cpp"
readme_block cmake >"$work/readme-app/CMakeLists.txt"
for file in hello.cpp CMakeLists.txt; do
    if ! diff -u "examples/hello/$file" "$work/readme-app/$file"; then
        echo "package-test: the README's $file is not examples/hello/$file" >&2
        exit 1
    fi
done
cmake -S examples/hello -B "$work/hello" -DCMAKE_PREFIX_PATH="$emulator_prefix" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" \
    >/dev/null
cmake --build "$work/hello" -j "$jobs" >/dev/null
picture="$work/hello/refresh-3.pbm"
printf 'typed' | "$display_emulator" --app "$work/hello/libhello.so" --headless --ticks 3 \
    --input - --save "$picture"
if [ "$(head -c 11 "$picture" | tr '\n' ' ')" != "P4 250 122 " ]; then
    echo "package-test: the README's app did not save its 250 x 122 picture" >&2
    exit 1
fi
"$display_emulator" --app "$work/hello/libhello.so" --headless --ticks 3 \
    --input <(printf 'typed') --check "$picture"
status=0
"$display_emulator" --app "$work/hello/libhello.so" --headless --ticks 3 \
    --check "$picture" --diff "$work/hello/untyped.diff.png" 2>/dev/null || status=$?
if [ "$status" != 1 ] || [ ! -s "$work/hello/untyped.diff.png" ]; then
    echo "package-test: without the typed line the check gave status $status, not 1 and a diff" >&2
    exit 1
fi

# The weather station (examples/weather_station): its executable checks its golden pictures
# (the project's own ctest), and its library for --app is checked against the same golden.
echo "package-test: the weather station (examples/weather_station) from $emulator_prefix"
cmake -S examples/weather_station -B "$work/weather-station" \
    -DCMAKE_PREFIX_PATH="$emulator_prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/weather-station" -j "$jobs" >/dev/null
ctest --test-dir "$work/weather-station" --output-on-failure >/dev/null
"$display_emulator" --app "$work/weather-station/libweather.so" --headless --ticks 3 \
    --input examples/weather_station/golden/commands.txt \
    --check examples/weather_station/golden/after-commands.pbm \
    --diff "$work/weather-station/library.diff.png" >/dev/null

# The shelf label (examples/shelf_label), in the fonts the package installs, the same way.
echo "package-test: the shelf label (examples/shelf_label) from $emulator_prefix"
cmake -S examples/shelf_label -B "$work/shelf-label" \
    -DCMAKE_PREFIX_PATH="$emulator_prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/shelf-label" -j "$jobs" >/dev/null
ctest --test-dir "$work/shelf-label" --output-on-failure >/dev/null
"$display_emulator" --app "$work/shelf-label/libshelf_label.so" --headless --ticks 3 \
    --input examples/shelf_label/golden/commands.txt \
    --check examples/shelf_label/golden/after-commands.pbm \
    --diff "$work/shelf-label/library.diff.png" >/dev/null

# The panel examples (examples/oled_status, examples/rotated_label): their executables check
# their goldens (their own ctest), and their libraries for --app the same goldens.
for example in oled_status rotated_label; do
    echo "package-test: examples/$example from $emulator_prefix"
    rm -rf "$work/$example"
    cmake -S "examples/$example" -B "$work/$example" \
        -DCMAKE_PREFIX_PATH="$emulator_prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$work/$example" -j "$jobs" >/dev/null
    ctest --test-dir "$work/$example" --output-on-failure >/dev/null
    "$display_emulator" --app "$work/$example/lib$example.so" --headless --ticks 3 \
        --input "examples/$example/golden/commands.txt" \
        --check "examples/$example/golden/after-commands.pbm" \
        --diff "$work/$example/library.diff.png" >/dev/null
done

echo "package-test: sources written by font-import and image-import, against $prefix"
tools=${TOOLS_BUILD_DIR:-build}
if [ ! -f "$tools/CMakeCache.txt" ]; then
    cmake -S . -B "$tools" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDISPLAY_EMULATOR_TESTS=OFF >/dev/null
fi
cmake --build "$tools" -j "$jobs" --target font-export font-import image-import >/dev/null
imported=$work/imported
mkdir -p "$imported"
"$tools/tools/font-export" font_zxpix "$imported/zxpix.bdf"
"$tools/tools/font-import" "$imported/zxpix.bdf" --name font_package_zxpix -o "$imported/zxpix.cpp"
"$tools/tools/image-import" --name package_battery firmware/battery.png "$imported/battery.cpp"
# Only the prefix is on the include path: nothing of the source tree's renderer/ is seen.
# shellcheck disable=SC2086 # the flags are meant to split into words
c++ -std=c++17 -Wall -Wextra -Wpedantic -Werror tests/package/imported_sources.cpp \
    "$imported/zxpix.cpp" "$imported/battery.cpp" firmware/battery_icon.cpp $flags \
    -o "$imported/imported_sources"
"$imported/imported_sources"
echo "package-test: passed"
