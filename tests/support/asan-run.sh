#!/usr/bin/env bash
# Runs one test of the ASan build: asan-run.sh program [arguments].
#
# The leak check at exit suspends every thread and reads their stacks from a
# tracer thread of its own. Now and then that tracer itself crashes, after
# the test has passed, and the check ends with "LeakSanitizer has encountered
# a fatal error": the check did not run, nothing was found. Such a run is
# made once more; every other failure, and a second crash, stands.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ] && grep -q "Tracer caught signal" "$log" \
        && grep -q "LeakSanitizer has encountered a fatal error" "$log"; then
    echo "asan-run: the leak check's tracer crashed; running $(basename "$1") once more"
    "$@" 2>&1
    rc=$?
fi
exit "$rc"
