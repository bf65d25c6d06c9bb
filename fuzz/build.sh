#!/usr/bin/env bash
# Builds the libFuzzer targets with clang: the main CMake build with DISPLAY_EMULATOR_FUZZERS
# on and nothing else (the preset fuzz), in a build folder of its own (build/fuzz/cmake, or the
# first argument) so that the main gcc build stays untouched. Prints the folder that holds the
# binaries.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/fuzz/cmake}"

# FUZZ_CXX names another clang than the preset's clang++.
cmake --preset fuzz -B "$build" ${FUZZ_CXX:+-DCMAKE_CXX_COMPILER=$FUZZ_CXX} >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target renderer_fuzzer console_fuzzer pbm_fuzzer options_fuzzer \
    decoded_picture_fuzzer golden_fuzzer bdf_fuzzer pcf_fuzzer outline_fuzzer image_import_fuzzer script_fuzzer >/dev/null
echo "$build/fuzz"
