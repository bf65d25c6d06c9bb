#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, and only those that are missing.
# Usage: install-dependencies.sh GROUP...
# Groups: run (make run: the program alone), build (make build: the program, the tools and the
# tests), test, package (the renderer alone and a program against it), bench, fuzz, firmware,
# web (make web and its browser test).
set -euo pipefail

# The fuzzer runtime of the clang++ that the fuzzing build will use: libclang-rt-N-dev for its
# major version N (libclang-common-N-dev on releases that ship the runtime there). Without a
# clang++ yet, Debian's default pair: the clang and libclang-rt-dev packages follow one version.
clang_fuzzer_runtime() {
    local major
    if ! major=$(clang++ -dumpversion 2>/dev/null | cut -d. -f1) || [ -z "$major" ]; then
        echo libclang-rt-dev
    elif apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1; then
        echo "libclang-rt-$major-dev"
    else
        echo "libclang-common-$major-dev"
    fi
}

# Every group that configures the host build (the tools among it) needs FreeType, which
# font-import reads TrueType with, and Debian's Terminus and DejaVu fonts, which the fonts that
# come with the project are imported from during the build.
packages_for() {
    case "$1" in
        run) echo cmake make g++ pkg-config libsfml-dev libx11-dev zlib1g-dev libgif-dev libspng-dev libfreetype-dev xfonts-terminus fonts-dejavu-core ;;
        build) echo cmake make g++ pkg-config libsfml-dev libx11-dev zlib1g-dev libgif-dev libspng-dev libgtest-dev libfreetype-dev xfonts-terminus fonts-dejavu-core ;;
        test) echo cmake make g++ g++-multilib pkg-config libsfml-dev libx11-dev zlib1g-dev libgif-dev libspng-dev libxtst-dev libgtest-dev xvfb xauth clang-format xfonts-base xfonts-utils pcf2bdf libfreetype-dev xfonts-terminus fonts-dejavu-core xfonts-75dpi python3 ;;
        package) echo cmake make g++ pkg-config ;;
        bench) echo cmake make g++ pkg-config libsfml-dev libx11-dev libgif-dev libspng-dev zlib1g-dev libbenchmark-dev xvfb xauth python3 libfreetype-dev xfonts-terminus fonts-dejavu-core xfonts-75dpi ;;
        fuzz) echo cmake make clang "$(clang_fuzzer_runtime)" libsfml-dev libx11-dev libgif-dev libspng-dev zlib1g-dev libfreetype-dev xfonts-terminus fonts-dejavu-core ;;
        # The device's text battery and bench draw fonts imported from xfonts-75dpi.
        firmware) echo gcc-arm-none-eabi libstdc++-arm-none-eabi-newlib binutils-arm-none-eabi qemu-system-arm xfonts-75dpi ;;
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
