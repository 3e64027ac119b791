#!/usr/bin/env bash
# Configures and builds into ${BUILD_DIR:-build}; extra arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@"
# At most 8 jobs: other builds share the machine.
jobs=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
cmake --build "$build" -j"$jobs"
