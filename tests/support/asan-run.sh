#!/usr/bin/env bash
# Runs one test of the ASan build: asan-run.sh program [arguments].
#
# A failed run is made once more when it failed only at the leak check, in
# one of two ways that name nothing of ours; every other failure stands, and
# so does the second run's result:
# - the check's own tracer thread crashed ("Tracer caught signal", then
#   "LeakSanitizer has encountered a fatal error"): the check did not run;
# - the check reported leaks whose every frame lies in a system library or
#   the sanitizer's runtime (seen now and then from Qt's own containers
#   after every test function passed; a real leak is reported again).
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT

tracer_crashed() {
    grep -q "Tracer caught signal" "$log" \
        && grep -q "LeakSanitizer has encountered a fatal error" "$log"
}

foreign_leaks_only() {
    grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log" || return 1
    grep -qE "ERROR: AddressSanitizer|runtime error:|^FAIL!" "$log" && return 1
    # A frame of ours is symbolized with our source path or named by our
    # binary's path; system frames name /lib or /usr/lib.
    ! awk '/ERROR: LeakSanitizer: detected memory leaks/ { on = 1 }
           on && /^ *#[0-9]+ / { print }' "$log" \
        | grep -vE '\((/usr)?/lib/[^)]*\)$|/src/libsanitizer/' | grep -q .
}

"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ] && { tracer_crashed || foreign_leaks_only; }; then
    echo "asan-run: the leak check failed on nothing of ours; running $(basename "$1") once more"
    "$@" 2>&1
    rc=$?
fi
exit "$rc"
