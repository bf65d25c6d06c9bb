#!/usr/bin/env bash
# Brings this project into a throwaway parent project with add_subdirectory, as a firmware or
# desktop project would, and checks that it behaves as a subproject: the parent keeps its own
# target called "renderer", nothing looks for SFML, X11 or GoogleTest, none of our tests join
# the parent's CTest, and a program linked with LowLevelRenderer::renderer builds and runs
# (examples/consumer, which checks what it draws). Then the same parent once more with the host
# programs and our tests switched on, as a project that embeds the emulator would: it must
# configure, build, and pass our unit tests and a headless run from inside the parent.
set -euo pipefail
cd "$(dirname "$0")/.."

work=${SUBPROJECT_TEST_DIR:-build/subproject-test}
repository=$PWD
rm -rf "$work"
mkdir -p "$work/parent"

cat >"$work/parent/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(ParentWithItsOwnRenderer LANGUAGES CXX)
include(CTest)

# The parent's own target of that name, which must not collide with ours.
add_library(renderer STATIC parent_renderer.cpp)

add_subdirectory("$repository" lowlevelrenderer)

add_executable(consumer "$repository/examples/consumer/main.cpp")
target_link_libraries(consumer PRIVATE LowLevelRenderer::renderer renderer)
add_test(NAME parent_consumer COMMAND consumer)
CMAKE
cat >"$work/parent/parent_renderer.cpp" <<'CPP'
int parent_renderer_version() { return 1; }
CPP

fail() {
    echo "subproject-test: FAILED: $*" >&2
    exit 1
}

# With the three packages made unfindable, asking for any of them fails the configure step.
cmake -S "$work/parent" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_DISABLE_FIND_PACKAGE_SFML=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "the parent project does not configure"; }
for package in SFML GTest X11 benchmark; do
    if grep -q "^${package}_DIR:" "$work/build/CMakeCache.txt"; then
        fail "the subproject looked for $package"
    fi
done
cmake --build "$work/build" -j "${JOBS:-$(nproc)}" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "the parent project does not build"; }

tests=$(ctest --test-dir "$work/build" -N | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
[ "$tests" = "parent_consumer " ] || fail "the parent's CTest holds other tests than its own: $tests"
ctest --test-dir "$work/build" --output-on-failure >/dev/null || fail "the consumer program failed"
[ -f "$work/build/lowlevelrenderer/renderer/liblowlevelrenderer.a" ] ||
    fail "the archive is not called liblowlevelrenderer.a"

# The host and the tests switched on: the install rules of the emulator must not refer to a
# renderer that, in a subproject, has no export set of its own.
with_host="$work/build-with-host"
cmake -S "$work/parent" -B "$with_host" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDISPLAY_EMULATOR_HOST=ON -DDISPLAY_EMULATOR_TESTS=ON >"$work/configure-with-host.log" 2>&1 ||
    { cat "$work/configure-with-host.log" >&2; fail "the parent project does not configure with the host and the tests"; }
cmake --build "$with_host" -j "${JOBS:-$(nproc)}" >"$work/build-with-host.log" 2>&1 ||
    { tail -n 40 "$work/build-with-host.log" >&2; fail "the parent project does not build with the host and the tests"; }
ctest --test-dir "$with_host" -L unit -j "${JOBS:-$(nproc)}" --output-on-failure \
    >"$work/unit-with-host.log" 2>&1 ||
    { tail -n 40 "$work/unit-with-host.log" >&2; fail "our unit tests fail inside the parent"; }
ctest --test-dir "$with_host" -R '^parent_consumer$' --output-on-failure >/dev/null ||
    fail "the consumer program failed with the host switched on"
emulator="$with_host/lowlevelrenderer/host/display-emulator"
[ -x "$emulator" ] || fail "display-emulator was not built inside the parent"
"$emulator" --headless --ticks 1 --save "$work/headless.png" >"$work/headless.log" 2>&1 ||
    { cat "$work/headless.log" >&2; fail "display-emulator built inside the parent does not run headless"; }
[ -s "$work/headless.png" ] || fail "the headless run inside the parent wrote no picture"

echo "subproject-test: passed (the parent's own renderer target, no SFML, X11 or GoogleTest, no tests of ours;"
echo "  with the host and the tests switched on, our unit tests and a headless run pass inside the parent)"
