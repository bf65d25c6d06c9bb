#!/usr/bin/env bash
# make run as on a machine without GoogleTest (find_package(GTest) is disabled) and without an X
# display, into a throwaway build folder: the configure must succeed, only the program may be
# built, and the program must start (it then ends at once with its one line about the display).
set -euo pipefail
cd "$(dirname "$0")/.."

work=${RUN_TEST_DIR:-build/run-test}
rm -rf "$work"

status=0
output=$(env -u DISPLAY make run BUILD_DIR="$work" JOBS="${JOBS:-4}" \
    CMAKE_ARGS=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    2>&1) || status=$?

failed=0
fail() {
    echo "run-test: FAILED: $1" >&2
    failed=1
}

if ! grep -q "X display" <<<"$output"; then
    fail "make run did not start the program (status $status):"
    echo "$output" >&2
fi
# Shared libraries carry the executable bit too; a library the program needs is no extra.
programs=$(find "$work" -type f -executable -not -path '*/CMakeFiles/*' -not -name '*.so*' \
    -printf '%P\n' | sort | tr '\n' ' ')
if [ "$(basename "$programs")" != "display-emulator " ] || [ "$(wc -w <<<"$programs")" -ne 1 ]; then
    fail "make run built other programs than display-emulator: $programs"
fi
if ! grep -q '^BUILD_TESTING:BOOL=OFF$' "$work/CMakeCache.txt" 2>/dev/null; then
    fail "make run configured the tests"
fi

[ "$failed" -eq 0 ] && echo "run-test: passed (built: $programs)"
exit "$failed"
