#!/usr/bin/env bash
# Builds and tests with a sanitizer, in a build folder of its own:
#
#   tools/sanitize.sh asan [ctest arguments]  # AddressSanitizer and UBSan, every test (build-asan/)
#   tools/sanitize.sh tsan [ctest arguments]  # ThreadSanitizer, the tests of the label tsan (build-tsan/)
#
# The set-up is test.sh's (packages, display, sound daemon). The sanitizer
# options are the tests' own CTest environment (tests/CMakeLists.txt), so
# ctest in the build folder runs them alike.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-}
[ $# -gt 0 ] && shift
case "$kind" in
    asan) option=CORAVEL_ASAN; tests=() ;;
    tsan) option=CORAVEL_TSAN; tests=(-L tsan) ;;
    *) echo "usage: $0 asan|tsan [ctest arguments]" >&2; exit 2 ;;
esac
export BUILD_DIR=${BUILD_DIR:-$root/build-$kind}
export CMAKE_ARGS="-D$option=ON -DCORAVEL_BUILD_BENCH=OFF -DCORAVEL_FUZZ=OFF ${CMAKE_ARGS:-}"
exec "$root/tools/test.sh" "${tests[@]}" "$@"
