#!/usr/bin/env bash
# Builds the renderer alone (no SFML, no GoogleTest), installs it into a prefix under build/,
# then builds and runs examples/consumer against that prefix twice: once through CMake's
# find_package and once through pkg-config with a plain compiler command. Then installs the
# renderer with the emulator component into a second prefix and builds and runs
# examples/emulator-consumer, a tiny app, against it. Last, a font source written by font-import
# and a picture source written by image-import (the tools taken from the main build,
# TOOLS_BUILD_DIR, default build/) are compiled against the renderer's prefix alone and run
# (tests/package/imported_sources.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

work=${PACKAGE_TEST_DIR:-build/package-test}
prefix=$PWD/$work/prefix
jobs=${JOBS:-$(nproc)}

emulator_prefix=$PWD/$work/emulator-prefix

rm -rf "$prefix" "$prefix.staging" "$work/consumer" "$work/consumer-pkg-config" "$work/imported"
rm -rf "$emulator_prefix" "$work/emulator-consumer"
cmake -S . -B "$work/library" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDISPLAY_EMULATOR_HOST=OFF -DDISPLAY_EMULATOR_TESTS=OFF >/dev/null
cmake --build "$work/library" -j "$jobs" >/dev/null
# Installed under one name and used under another: both package files must find the prefix
# from where they are, not from where they were installed.
cmake --install "$work/library" --prefix "$prefix.staging" --component renderer >/dev/null
mv "$prefix.staging" "$prefix"

# The private headers stay in the build: the installed ones must stand on their own.
renderer_headers="./renderer/bitmap.h ./renderer/bitmap_picture.h ./renderer/detail/glyph_sheet.h ./renderer/font_registry.h ./renderer/fonts.h ./renderer/low_level_renderer.h "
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
cmake --build "$work/emulator-library" -j "$jobs" --target emulator >/dev/null
for component in renderer emulator; do
    cmake --install "$work/emulator-library" --prefix "$emulator_prefix" \
        --component "$component" >/dev/null
done
installed_headers=$(cd "$emulator_prefix/include" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
expected_headers="./emulator/emulator.h $renderer_headers"
if [ "$installed_headers" != "$expected_headers" ]; then
    echo "package-test: unexpected installed headers: $installed_headers" >&2
    exit 1
fi
cmake -S examples/emulator-consumer -B "$work/emulator-consumer" \
    -DCMAKE_PREFIX_PATH="$emulator_prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/emulator-consumer" -j "$jobs" >/dev/null
picture="$work/emulator-consumer/refresh-3.pbm"
printf 'typed' | "$work/emulator-consumer/emulator-consumer" --headless --ticks 3 --input - \
    --save "$picture"
if [ "$(head -c 11 "$picture" | tr '\n' ' ')" != "P4 250 122 " ]; then
    echo "package-test: the tiny app did not save its 250 x 122 picture" >&2
    exit 1
fi
"$work/emulator-consumer/emulator-consumer" --headless --ticks 3 --input <(printf 'typed') \
    --check "$picture"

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
