#!/usr/bin/env bash
# Cross-compiles firmware/ (the renderer, the demonstration image and the footprint images) for
# a Cortex-M4 into FIRMWARE_BUILD_DIR (default build/firmware).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FIRMWARE_BUILD_DIR:-build/firmware}
if ! command -v arm-none-eabi-g++ >/dev/null; then
    echo "firmware: arm-none-eabi-g++ not found; run scripts/install-dependencies.sh firmware" >&2
    exit 1
fi
# FIRMWARE_FLOAT_ABI=hard builds for the FPU (a tree of its own: the choice is fixed at configure),
# through the preset of that name in firmware/CMakePresets.json.
# FIRMWARE_FONT_SOURCES, a file that lists font sources imported on the desktop (one a line),
# compiles them into the battery and the bench.
font_sources=
if [ -n "${FIRMWARE_FONT_SOURCES:-}" ]; then
    font_sources=$(paste -sd';' "$FIRMWARE_FONT_SOURCES")
fi
# The examples' images draw in the fonts that come with the renderer, which a desktop build
# (BUILD_DIR, default build) imports from Debian's font packages.
desktop_build=${BUILD_DIR:-build}
if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
    cmake --preset default -B "$desktop_build" >/dev/null
fi
cmake --build "$desktop_build" -j "${JOBS:-$(nproc)}" --target lowlevelrenderer_bundled_fonts \
    >/dev/null
bundled_fonts=$(cd "$desktop_build/tools/bundled_fonts/generated" && pwd)
cmake -S firmware --preset "${FIRMWARE_FLOAT_ABI:-soft}" -B "$build" \
    "-DFIRMWARE_FONT_SOURCES=$font_sources" "-DBUNDLED_FONTS_DIR=$bundled_fonts" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null
