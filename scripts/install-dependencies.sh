#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, and only those that are missing.
# Usage: install-dependencies.sh GROUP...   (groups: build, test, bench, fuzz, firmware, web)
set -euo pipefail

packages_for() {
    case "$1" in
        build) echo cmake make g++ pkg-config libsfml-dev libx11-dev ;;
        test) echo cmake make g++ pkg-config libsfml-dev libx11-dev libgtest-dev xvfb xauth clang-format ;;
        bench) echo cmake make g++ pkg-config libsfml-dev libx11-dev libbenchmark-dev xvfb xauth python3 ;;
        fuzz) echo clang libclang-rt-14-dev ;;
        firmware) echo gcc-arm-none-eabi libstdc++-arm-none-eabi-newlib binutils-arm-none-eabi ;;
        # The browser build and its test: puppeteer-core comes from npm (tests/web), the browser
        # it drives from Debian. A node that brings its own npm (as NodeSource's does) conflicts
        # with Debian's npm package, so that is wanted only when there is no npm yet.
        web)
            echo cmake make emscripten chromium nodejs
            command -v npm >/dev/null || echo npm
            ;;
        *) echo "install-dependencies.sh: unknown group '$1'" >&2; exit 2 ;;
    esac
}

wanted=()
for group in "$@"; do
    for package in $(packages_for "$group"); do
        wanted+=("$package")
    done
done

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
