#!/usr/bin/env bash
# Floating-point build flags that would change the renderer's pixels: through the renderer's
# CMake target they must not (it adds what keeps its arithmetic exact), and a build of the
# sources without it must refuse to compile, saying why.
#
# Usage: check_build_flags.sh CASE REPOSITORY WORK_DIRECTORY REFERENCE_BATTERY [FONT_SOURCES]
#   CASE: fast-math-cmake, fast-math-refused, x87-cmake, x87-refused
#   REFERENCE_BATTERY: the render battery of the project's normal build, whose output the
#   battery built with the flags must reproduce call for call.
#   FONT_SOURCES: a file listing the imported font sources that battery was built with.
set -euo pipefail

if [ $# -ne 4 ] && [ $# -ne 5 ]; then
    echo "usage: check_build_flags.sh CASE REPOSITORY WORK_DIRECTORY REFERENCE_BATTERY [FONT_SOURCES]" >&2
    exit 2
fi
case_name=$1
repository=$2
work=$3/$case_name
reference_battery=$4
font_sources=()
font_definition=()
if [ -n "${5:-}" ]; then
    mapfile -t font_sources <"$5"
    font_definition=(-DDEVICE_IMPORTED_FONTS)
fi
battery_arguments=(--operations 20000 --arc-radius 150 --arc-radius-step 5 --arc-angle-step 5)
# From a fresh configure every time: CMake caches what it found out about the compiler.
rm -rf "$work"
mkdir -p "$work"
for compiler in g++ clang++; do
    if ! command -v "$compiler" >/dev/null; then
        echo "check_build_flags: FAILED: $compiler not found; run scripts/install-dependencies.sh test fuzz" >&2
        exit 1
    fi
done

passed=0
failed=0
pass() {
    echo "check_build_flags: $case_name: $*"
    passed=$((passed + 1))
}
fail() {
    echo "check_build_flags: $case_name: FAILED: $*" >&2
    failed=$((failed + 1))
}

# Builds the battery through the renderer's CMake with a compiler and global flags.
build_through_cmake() {
    local directory=$1 compiler=$2 flags=$3
    cmake -S "$(dirname "$0")/user_project" -B "$directory" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" \
        -DLOW_LEVEL_RENDERER_SOURCE="$repository" \
        -DBATTERY_FONT_SOURCES="$(IFS=';'; echo "${font_sources[*]}")" >"$directory.log" 2>&1 &&
        cmake --build "$directory" -j 4 --target render_battery >>"$directory.log" 2>&1
}

# Builds the battery from the sources with a compiler and flags, bypassing the CMake target.
build_by_hand() {
    local output=$1 compiler=$2
    shift 2
    "$compiler" -std=c++17 "$@" "${font_definition[@]}" -I"$repository" \
        "$repository"/renderer/*.cpp "$repository"/renderer/fonts/*.cpp \
        "$repository/firmware/qemu/render_battery.cpp" "${font_sources[@]}" \
        -o "$output" >"$output.log" 2>&1
}

# Compares a battery's output with the reference; prints the first differing call, if any.
same_as_reference() {
    local battery=$1
    "$reference_battery" "${battery_arguments[@]}" >"$work/reference.txt"
    "$battery" "${battery_arguments[@]}" >"$battery.txt"
    local first
    first=$(cmp "$work/reference.txt" "$battery.txt" 2>&1 | sed -n 's/.*line \([0-9]*\).*/\1/p' | head -1 || true)
    if cmp -s "$work/reference.txt" "$battery.txt"; then
        return 0
    fi
    echo "    reference: $(sed -n "${first}p" "$work/reference.txt")" >&2
    echo "    this build: $(sed -n "${first}p" "$battery.txt")" >&2
    return 1
}

# The two triangles of the battery's first two calls, with their hashes against the reference.
triangles_agree() {
    head -2 "$work/reference.txt" | cmp -s - <(head -2 "$1.txt")
}

# A source compiled with the flags must stop with the renderer's message.
refused() {
    local compiler=$1 message=$2
    shift 2
    local log=$work/refused-$(basename "$compiler").log
    if "$compiler" -std=c++17 "$@" -I"$repository" -c "$repository/renderer/polygons.cpp" \
        -o "$work/polygons.o" >"$log" 2>&1; then
        fail "$compiler $* compiled renderer/polygons.cpp"
    elif grep -q "$message" "$log"; then
        pass "$compiler $* stops: $(grep -o "$message[^\"]*" "$log" | head -1 | cut -c1-100)..."
    else
        fail "$compiler $* failed without the renderer's message (see $log)"
    fi
}

case $case_name in
    fast-math-cmake)
        # clang turns the two divisions of a triangle stage into one reciprocal and two
        # multiplications under -ffast-math, which lights (7, 6) in the first triangle.
        if build_through_cmake "$work/cmake" clang++ "-ffast-math -O2"; then
            if same_as_reference "$work/cmake/render_battery" && triangles_agree "$work/cmake/render_battery"; then
                pass "clang++ -ffast-math through the CMake target draws the reference's pixels, both triangles included"
            else
                fail "clang++ -ffast-math through the CMake target draws other pixels"
            fi
        else
            fail "clang++ -ffast-math through the CMake target does not build (see $work/cmake.log)"
        fi
        # What fast-math does when really applied to the renderer (its refusal undone by hand)
        # depends on how the compiler arranges the span stepping: with some versions the first
        # triangle differs, with others every pixel stays. Either way the guarded build above
        # must draw the reference; this only reports which case this compiler is.
        if build_by_hand "$work/unguarded" clang++ -O2 -ffast-math -U__FAST_MATH__; then
            "$work/unguarded" "${battery_arguments[@]}" >"$work/unguarded.txt"
            "$reference_battery" "${battery_arguments[@]}" >"$work/reference.txt"
            if triangles_agree "$work/unguarded"; then
                echo "check_build_flags: fast-math applied by hand draws the reference's triangles with this clang++" >&2
            else
                echo "check_build_flags: fast-math applied by hand draws other triangles with this clang++: $(sed -n 1p "$work/unguarded.txt")" >&2
            fi
        else
            fail "the fast-math build by hand does not build (see $work/unguarded.log)"
        fi
        ;;
    fast-math-refused)
        for compiler in g++ clang++; do
            refused "$compiler" "LowLevelRenderer: compiled with -ffast-math" -ffast-math
            refused "$compiler" "LowLevelRenderer: compiled with -ffast-math" -Ofast
        done
        ;;
    x87-cmake)
        # The x87 unit keeps span ends in 80 bits; the target rounds them with -ffloat-store.
        if build_through_cmake "$work/cmake" g++ "-m32 -mfpmath=387 -O2"; then
            if same_as_reference "$work/cmake/render_battery" && triangles_agree "$work/cmake/render_battery"; then
                pass "g++ -m32 -mfpmath=387 -O2 through the CMake target draws the reference's pixels, both triangles included"
            else
                fail "g++ -m32 -mfpmath=387 -O2 through the CMake target draws other pixels"
            fi
        else
            fail "g++ -m32 -mfpmath=387 -O2 through the CMake target does not build (see $work/cmake.log)"
        fi
        # What x87 arithmetic without rounding at stores does (the rounding claimed by hand,
        # without -ffloat-store) depends on whether the compiler keeps a triangle stage's span
        # ends in the 80-bit registers from row to row: where a row's run may call out (the
        # seam's panel routines), they are stored, and so rounded, on every row and the pixels
        # stay. Either way the guarded build above must draw the reference; this only reports
        # which case this compiler is.
        if build_by_hand "$work/unrounded" g++ -m32 -mfpmath=387 -O2 -DLOW_LEVEL_RENDERER_ROUNDS_EVERY_STORE; then
            "$work/unrounded" "${battery_arguments[@]}" >"$work/unrounded.txt"
            "$reference_battery" "${battery_arguments[@]}" >"$work/reference.txt"
            if triangles_agree "$work/unrounded"; then
                echo "check_build_flags: x87 arithmetic without rounding at stores draws the reference's triangles with this g++" >&2
            else
                echo "check_build_flags: x87 arithmetic without rounding at stores draws other triangles with this g++: $(sed -n 2p "$work/unrounded.txt")" >&2
            fi
        else
            fail "the 32-bit build by hand does not build (see $work/unrounded.log)"
        fi
        ;;
    x87-refused)
        refused g++ "LowLevelRenderer: floating-point expressions are evaluated wider" -m32 -mfpmath=387 -O2
        refused g++ "LowLevelRenderer: floating-point expressions are evaluated wider" -m32 -mfpmath=387 -O2 -ffloat-store
        ;;
    *)
        echo "check_build_flags.sh: unknown case '$case_name'" >&2
        exit 2
        ;;
esac

echo "check_build_flags: $case_name: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
