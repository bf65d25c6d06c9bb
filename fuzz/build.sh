#!/usr/bin/env bash
# Builds the libFuzzer targets with clang: the main CMake build with DISPLAY_EMULATOR_FUZZERS
# on and nothing else, in a build folder of its own (build/fuzz/cmake, or the first argument) so
# that the main gcc build stays untouched. Prints the folder that holds the binaries.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/fuzz/cmake}"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DDISPLAY_EMULATOR_FUZZERS=ON -DDISPLAY_EMULATOR_HOST=OFF -DDISPLAY_EMULATOR_TESTS=OFF \
    -DLOWLEVELRENDERER_INSTALL=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target renderer_fuzzer console_fuzzer pbm_fuzzer options_fuzzer \
    decoded_picture_fuzzer golden_fuzzer bdf_fuzzer pcf_fuzzer outline_fuzzer image_import_fuzzer script_fuzzer >/dev/null
echo "$build/fuzz"
