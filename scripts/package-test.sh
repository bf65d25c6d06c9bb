#!/usr/bin/env bash
# The installed package, used as a project outside this tree uses it.
#
# 1. The renderer alone (the preset "library": no SFML, no GoogleTest) is installed into a prefix
#    under build/ and moved; examples/consumer is built against it through find_package and
#    through pkg-config.
# 2. The workbench (make install, as the README says) is installed into a fresh prefix outside the
#    tree, which is then moved elsewhere. Nothing installed may name the tree, the build folder or
#    the first prefix, and the programs' run paths must be relative to themselves ($ORIGIN).
# 3. With the source tree out of sight (an empty folder mounted over it in a mount namespace of
#    its own; where no namespace can be made, the tree is renamed for the run), an empty
#    environment and only the prefix's programs on PATH: the README's app (examples/hello), the
#    weather station, the shelf label (in the fonts the package installs) and the panel examples
#    (oled_status, rotated_label) are built against the prefix and checked headless by the
#    installed display-emulator, and a project (tests/package) runs the installed font-export,
#    font-import and image-import during its build and checks what they wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD

work=${PACKAGE_TEST_DIR:-build/package-test}
jobs=${JOBS:-$(nproc)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
fail() {
    echo "package-test: FAILED: $*" >&2
    exit 1
}

# 1. The renderer alone.
prefix=$work/prefix
rm -rf "$prefix" "$prefix.staging" "$work/consumer" "$work/consumer-pkg-config"
cmake --preset library -B "$work/library" >/dev/null
cmake --build "$work/library" -j "$jobs" >/dev/null
# Installed under one name and used under another: both package files must find the prefix
# from where they are, not from where they were installed.
cmake --install "$work/library" --prefix "$prefix.staging" --component renderer >/dev/null
mv "$prefix.staging" "$prefix"

# The private headers stay in the build: the installed ones must stand on their own.
renderer_headers="./renderer/bitmap.h ./renderer/bitmap_picture.h ./renderer/font.h ./renderer/font_registry.h ./renderer/fonts.h ./renderer/glyph_sheet.h ./renderer/low_level_renderer.h ./renderer/panel.h "
installed_headers=$(cd "$prefix/include" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
if [ "$installed_headers" != "$renderer_headers" ]; then
    fail "unexpected installed headers: $installed_headers"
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

# The renderer alone must offer neither the emulator nor the tools.
for component in emulator tools; do
    probe=$work/component-probe-$component
    rm -rf "$probe"
    mkdir -p "$probe"
    cat >"$probe/CMakeLists.txt" <<PROBE
cmake_minimum_required(VERSION 3.16)
project(ComponentProbe NONE)
find_package(LowLevelRenderer CONFIG COMPONENTS $component)
if(LowLevelRenderer_FOUND)
    message(FATAL_ERROR "the renderer-only install claims the $component component")
endif()
PROBE
    if ! probe_output=$(cmake -S "$probe" -B "$probe/build" -DCMAKE_PREFIX_PATH="$prefix" 2>&1)
    then
        echo "$probe_output" >&2
        exit 1
    fi
done

# 2. The workbench, into a fresh prefix outside the tree.
outside=$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")
# Whatever happens, the tree comes back (when it was renamed) and the scratch folder goes.
hidden=()
renamed=false
cleanup() {
    if $renamed; then
        for place in "${hidden[@]}"; do
            [ -e "$place.package-test-hidden" ] && mv "$place.package-test-hidden" "$place"
        done
    fi
    rm -rf "$outside"
}
trap cleanup EXIT
case "$outside/" in "$tree"/*) fail "the scratch folder $outside lies inside the tree" ;; esac
echo "package-test: make install into $outside/installed, moved to $outside/workbench"
make --no-print-directory install BUILD_DIR="$work/workbench" PREFIX="$outside/installed" \
    JOBS="$jobs" >/dev/null
mv "$outside/installed" "$outside/workbench"
workbench=$outside/workbench

programs=$(cd "$workbench/bin" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
if [ "$programs" != "display-emulator font-export font-import image-import " ]; then
    fail "unexpected installed programs: $programs"
fi
installed_headers=$(cd "$workbench/include" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
if [ "$installed_headers" != "./emulator/emulator.h $renderer_headers" ]; then
    fail "unexpected installed headers: $installed_headers"
fi
# No installed file may name a place it was built or installed in. Debugging information names
# the sources, and is no part of what the programs read: archives are searched without it.
scratch=$outside/scratch
mkdir -p "$scratch"
while IFS= read -r -d '' file; do
    searched=$file
    case "$file" in
        *.a)
            searched=$scratch/archive.a
            strip --strip-debug -o "$searched" "$file"
            ;;
    esac
    for place in "$tree" "$work" "$outside/installed"; do
        if grep -qF "$place" "$searched"; then
            fail "${file#"$workbench"/} names $place"
        fi
    done
done < <(find "$workbench" -type f -print0)
for program in "$workbench"/bin/*; do
    readelf -d "$program" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p' | tr ':' '\n' |
        while read -r entry; do
            # shellcheck disable=SC2016 # the run path's own $ORIGIN, not the shell's
            case "$entry" in
                '$ORIGIN' | '$ORIGIN'/*) ;;
                *) fail "${program#"$workbench"/} has the run path $entry" ;;
            esac
        done
done

# What the outside run needs, copied while the tree is still in sight.
# The README's app is examples/hello exactly: the first blocks of its "Your own screens".
readme_block() {
    awk -v fence="\`\`\`$1" '
        /^## / { in_section = ($0 == "## Your own screens"); next }
        in_section && !in_block && $0 == fence { in_block = 1; next }
        in_block && $0 == "```" { exit }
        in_block { print }
    ' README.md
}
mkdir -p "$outside/hello"
readme_block cpp >"$outside/hello/hello.cpp"
readme_block cmake >"$outside/hello/CMakeLists.txt"
for file in hello.cpp CMakeLists.txt; do
    if ! diff -u "examples/hello/$file" "$outside/hello/$file"; then
        fail "the README's $file is not examples/hello/$file"
    fi
done
cp -r examples/weather_station "$outside/weather_station"
for example in shelf_label oled_status rotated_label; do
    cp -r "examples/$example" "$outside/$example"
done
mkdir -p "$outside/imports"
cp tests/package/CMakeLists.txt tests/package/imported_sources.cpp firmware/battery.png \
    firmware/battery_icon.cpp "$outside/imports/"

cat >"$outside/run.sh" <<'OUTSIDE'
#!/usr/bin/env bash
# The outside run: only the workbench's prefix, its programs found on PATH.
set -euo pipefail
workbench=$1
jobs=$2
cd "$(dirname "$0")"
fail() {
    echo "package-test: FAILED: $*" >&2
    exit 1
}
configure() {
    cmake -S "$1" -B "$2" -DCMAKE_PREFIX_PATH="$workbench" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
    cmake --build "$2" -j "$jobs" >/dev/null
}

[ "$(command -v display-emulator)" = "$workbench/bin/display-emulator" ] ||
    fail "display-emulator is not the installed one"
display-emulator --help >/dev/null
font-export --list | grep -qx font_zxpix || fail "font-export --list does not name font_zxpix"

echo "package-test: the README's app (examples/hello), run by the installed display-emulator"
configure hello hello/build
picture=hello/build/refresh-3.pbm
printf 'typed' | display-emulator --app hello/build/libhello.so --headless --ticks 3 \
    --input - --save "$picture"
[ "$(head -c 11 "$picture" | tr '\n' ' ')" = "P4 250 122 " ] ||
    fail "the README's app did not save its 250 x 122 picture"
display-emulator --app hello/build/libhello.so --headless --ticks 3 \
    --input <(printf 'typed') --check "$picture"
status=0
display-emulator --app hello/build/libhello.so --headless --ticks 3 --check "$picture" \
    --diff hello/build/untyped.diff.png 2>/dev/null || status=$?
if [ "$status" != 1 ] || [ ! -s hello/build/untyped.diff.png ]; then
    fail "without the typed line the check gave status $status, not 1 and a difference picture"
fi

echo "package-test: the weather station (examples/weather_station) against the prefix"
configure weather_station weather_station/build
ctest --test-dir weather_station/build --output-on-failure >/dev/null
display-emulator --app weather_station/build/libweather.so --headless --ticks 3 \
    --input weather_station/golden/commands.txt \
    --check weather_station/golden/after-commands.pbm \
    --diff weather_station/build/library.diff.png >/dev/null

# The shelf label draws in the fonts the package installs; the panel examples on their panels.
for example in shelf_label oled_status rotated_label; do
    echo "package-test: examples/$example against the prefix"
    configure "$example" "$example/build"
    ctest --test-dir "$example/build" --output-on-failure >/dev/null
    display-emulator --app "$example/build/lib$example.so" --headless --ticks 3 \
        --input "$example/golden/commands.txt" --check "$example/golden/after-commands.pbm" \
        --diff "$example/build/library.diff.png" >/dev/null
done

echo "package-test: font-export, font-import and image-import run by a project's build"
configure imports imports/build
imports/build/imported_sources
OUTSIDE

# 3. The outside run, with the tree (and the build folder, wherever it is) out of sight.
hidden=("$tree")
case "$work/" in "$tree"/*) ;; *) hidden+=("$work") ;; esac
outside_run=(env -i PATH="$workbench/bin:/usr/local/bin:/usr/bin:/bin" HOME="$outside"
    TMPDIR="$scratch" LANG=C.UTF-8 bash "$outside/run.sh" "$workbench" "$jobs")
cd "$outside"
namespace=()
if unshare --mount true 2>/dev/null; then
    namespace=(unshare --mount --propagation private)
elif unshare --map-root-user --mount true 2>/dev/null; then
    namespace=(unshare --map-root-user --mount --propagation private)
fi
if [ ${#namespace[@]} -gt 0 ]; then
    echo "package-test: the tree hidden in a mount namespace: ${hidden[*]}"
    # shellcheck disable=SC2016 # expanded by the inner shell
    "${namespace[@]}" sh -c '
        count=$1
        shift
        while [ "$count" -gt 0 ]; do
            mount -t tmpfs -o size=64k,mode=0555 hidden "$1" || exit 1
            [ -z "$(ls -A "$1")" ] || exit 1
            count=$((count - 1))
            shift
        done
        exec "$@"' sh "${#hidden[@]}" "${hidden[@]}" "${outside_run[@]}"
else
    echo "package-test: no mount namespace here, so the tree is renamed for the run: ${hidden[*]}"
    renamed=true
    for place in "${hidden[@]}"; do
        mv "$place" "$place.package-test-hidden"
    done
    "${outside_run[@]}"
fi
echo "package-test: passed"
