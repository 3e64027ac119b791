#!/usr/bin/env bash
# Long fuzz runs with libFuzzer: configures build-fuzz with clang and
# CORAVEL_FUZZ, builds the targets and runs each (or the one named) on its
# seed corpus. The corpus in the source tree stays as committed: new inputs
# go to build-fuzz/corpus/<target>, findings to build-fuzz/findings/<target>.
#
#   tools/fuzz.sh [target] [seconds | -runs=N] [more libFuzzer options]
#
# Default: every target for 60 seconds. FUZZ_JOBS=N runs N jobs at once
# (libFuzzer's -jobs/-workers, default 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
# The targets as tests/fuzz.cmake lists them.
read -r -a targets <<< "$(sed -n '/^set(CORAVEL_FUZZ_TARGETS/,/)/p' "$root/tests/fuzz.cmake" \
    | sed 's/set(CORAVEL_FUZZ_TARGETS//; s/)//' | tr -s ' \n' ' ')"

if [ $# -gt 0 ] && [[ " ${targets[*]} " == *" ${1#fuzz_} "* ]]; then
    targets=("${1#fuzz_}")
    shift
fi
limit=(-max_total_time=60)
if [ $# -gt 0 ]; then
    case "$1" in
        -runs=*) limit=("$1"); shift ;;
        [0-9]*) limit=(-max_total_time="$1"); shift ;;
    esac
fi

"$root/tools/install-deps.sh" clang libclang-rt-14-dev
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCORAVEL_FUZZ=ON -DCORAVEL_BUILD_BENCH=OFF
jobs=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
cmake --build "$build" -j"$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")

# More than one job makes libFuzzer write each job's output to
# fuzz-<n>.log in the findings folder.
parallel=()
[ "${FUZZ_JOBS:-1}" -gt 1 ] && parallel=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS")
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    findings=$build/findings/$t
    mkdir -p "$corpus" "$findings"
    # The readers' words: much of the parsing happens in libraries without
    # the fuzzer's coverage, where it cannot find them itself.
    dict=()
    [ -f "$root/tests/fuzz/dict/$t.dict" ] && dict=(-dict="$root/tests/fuzz/dict/$t.dict")
    echo "== fuzz_$t ${limit[*]}"
    # Leaks are looked for in every input; halt_on_error ends a run at the
    # first sanitizer report.
    (cd "$findings" && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/tests/fuzz_$t" "${limit[@]}" "${parallel[@]}" \
        -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="$findings/" "$@" "$corpus" "$root/tests/fuzz/corpus/$t")
done
