#!/usr/bin/env bash
# Builds the two libFuzzer targets with clang++ straight from the sources, into build/fuzz/
# (or the folder given as the first argument). A clang build of its own keeps the main gcc build
# untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/fuzz}"
mkdir -p "$out"

CXX="${FUZZ_CXX:-clang++}"
flags=(-std=c++17 -O1 -g -I. -Wall -Wextra -Wpedantic -Werror
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

renderer_sources=(renderer/*.cpp renderer/fonts/*.cpp)

# The two targets compile side by side; a binary replaces the old one only once it links.
"$CXX" "${flags[@]}" fuzz/renderer_fuzzer.cpp "${renderer_sources[@]}" -o "$out/renderer_fuzzer.new" &
renderer_build=$!
"$CXX" "${flags[@]}" fuzz/console_fuzzer.cpp emulator/console.cpp -o "$out/console_fuzzer.new"
wait "$renderer_build"
mv "$out/renderer_fuzzer.new" "$out/renderer_fuzzer"
mv "$out/console_fuzzer.new" "$out/console_fuzzer"
echo "Built $out/renderer_fuzzer and $out/console_fuzzer"
