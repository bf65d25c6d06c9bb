#!/usr/bin/env bash
# Builds the renderer alone (no SFML, no GoogleTest), installs it into a prefix under build/,
# then builds and runs examples/consumer against that prefix twice: once through CMake's
# find_package and once through pkg-config with a plain compiler command.
set -euo pipefail
cd "$(dirname "$0")/.."

work=${PACKAGE_TEST_DIR:-build/package-test}
prefix=$PWD/$work/prefix
jobs=$(nproc)

rm -rf "$prefix" "$prefix.staging" "$work/consumer" "$work/consumer-pkg-config"
cmake -S . -B "$work/library" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDISPLAY_EMULATOR_HOST=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$work/library" -j "$jobs" >/dev/null
# Installed under one name and used under another: both package files must find the prefix
# from where they are, not from where they were installed.
cmake --install "$work/library" --prefix "$prefix.staging" --component renderer >/dev/null
mv "$prefix.staging" "$prefix"

# The private headers stay in the build: the installed ones must stand on their own.
installed_headers=$(cd "$prefix/include" && find . -type f | sort | tr '\n' ' ')
if [ "$installed_headers" != "./renderer/bitmap.h ./renderer/bitmap_picture.h ./renderer/fonts.h ./renderer/low_level_renderer.h " ]; then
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
echo "package-test: passed"
