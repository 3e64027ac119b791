#!/usr/bin/env bash
# Builds Coravel and runs every test under a virtual X display (OpenGL needs
# GLX) with a PulseAudio daemon for the sound tests. Extra arguments go to
# ctest (for example -L device, -R tst_debuglog).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh" ${CMAKE_ARGS:-}

"$root/tools/start-pulseaudio.sh"

xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$build" --output-on-failure -j"${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}" --timeout 600 "$@"
