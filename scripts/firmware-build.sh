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
cmake -S firmware --preset "${FIRMWARE_FLOAT_ABI:-soft}" -B "$build" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null
