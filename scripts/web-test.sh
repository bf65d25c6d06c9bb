#!/usr/bin/env bash
# The browser test: builds the input probe as a project outside the tree would (add_subdirectory
# of this tree and add_browser_app), installs puppeteer-core from the lock file, and runs
# tests/web/browser_test.mjs on the apps of build/web and the probe in headless Chromium.
# Expects make web to have built build/web and the native build to hold display-emulator and
# the examples' desktop executables (tests/examples).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
work=$build/web-test
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S tests/web/input_probe -B "$work/input-probe" -DCMAKE_BUILD_TYPE=Release \
    -DLOW_LEVEL_RENDERER_DIR="$PWD" -DBROWSER_APP_OUTPUT_DIRECTORY="$PWD/$work/site" >/dev/null
cmake --build "$work/input-probe" -j "$jobs" >/dev/null

(cd tests/web && npm ci --no-audit --no-fund --silent)
# Each app of make web is compared with its desktop build.
node tests/web/browser_test.mjs \
    --site demo="$build/web/demo" \
    --site weather-station="$build/web/weather-station" \
    --site shelf-label="$build/web/shelf-label" \
    --site rotated-label="$build/web/rotated-label" \
    --site input-probe="$work/site/input-probe" \
    --desktop "$build/host/display-emulator" \
    --fixtures tests/fixtures \
    --compare demo="$build/host/display-emulator" \
    --compare weather-station="$build/tests/examples/weather_station_for_tests" \
    --compare shelf-label="$build/tests/examples/shelf_label_for_tests" \
    --compare rotated-label="$build/tests/examples/rotated_label_for_tests"
