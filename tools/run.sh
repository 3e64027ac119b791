#!/usr/bin/env bash
# Builds Coravel and starts it against the built-in simulated recorder.
# Arguments (address, user, password) are handed to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
exec "${BUILD_DIR:-$root/build}/bin/coravel" "$@"
