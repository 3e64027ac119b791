#!/usr/bin/env bash
# Runs each test function of the Qt Test executables on its own, twice in a
# row in one process ("tst_x f f"), then each executable's functions in
# reverse order, and prints those that fail: no test may need what an
# earlier one left behind (a recorder's kept state, a setting, a file). It
# takes some minutes, so it is not part of tools/test.sh.
#
#   tools/test-isolation.sh [REGEX]   only the executables whose name matches
#
# Executables run in parallel (JOBS of them, 4 by default), each under its
# own virtual display; those CTest runs alone (RUN_SERIAL) run at the end,
# one at a time with nothing beside them, and those sharing a resource lock
# (the debug log's port) one after the other. A run that fails leaves its
# output in build/test-isolation/logs/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self=$root/tools/$(basename "$0")
build=${BUILD_DIR:-$root/build}
out=$build/test-isolation
run_timeout=${RUN_TIMEOUT:-300}
screen="-screen 0 1920x1080x24"

# One test's runs, under the display xvfb-run gave this process.
run_test() {
    local name=$1 wd serial locks envs cmds
    IFS=$'\x1e' read -r _ wd serial locks envs cmds \
        < <(awk -F'\x1e' -v n="$name" '$1 == n' "$out/tests.list")
    local -a env_list cmd
    IFS=$'\x1f' read -ra env_list <<<"$envs"
    IFS=$'\x1f' read -ra cmd <<<"$cmds"
    cd "$wd"
    run() { env "${env_list[@]}" timeout -k 10 "$run_timeout" "${cmd[@]}" "$@"; }

    local -a functions
    mapfile -t functions < <(run -functions 2>/dev/null | sed -n 's/()$//p')
    local failed=$out/failed/$name log=$out/logs/$name
    mkdir -p "$log"
    ((${#functions[@]} > 0)) || echo "$name: lists no test function" >>"$failed"
    local f
    for f in "${functions[@]}"; do
        run "$f" "$f" >"$log/$f.twice.log" 2>&1 && { rm -f "$log/$f.twice.log"; continue; }
        if run "$f" >"$log/$f.alone.log" 2>&1; then
            rm -f "$log/$f.alone.log"
            echo "$name $f: fails when run a second time" >>"$failed"
        else
            echo "$name $f: fails alone" >>"$failed"
        fi
    done

    local -a reversed=()
    for ((i = ${#functions[@]} - 1; i >= 0; --i)); do reversed+=("${functions[i]}"); done
    if ((${#reversed[@]} > 1)) && ! run "${reversed[@]}" >"$log/reverse.log" 2>&1; then
        local which
        which=$(sed -n "s/^FAIL!  : [^:]*::\([^(]*\)(.*/\1/p" "$log/reverse.log" | sort -u | paste -sd' ')
        echo "$name in reverse order: ${which:-ended before its totals}" >>"$failed"
    else
        rm -f "$log/reverse.log"
    fi
    rmdir "$log" 2>/dev/null || true
    echo "${#functions[@]}" >"$out/done/$name"
}

if [ "${1:-}" = "--worker" ]; then
    run_test "$2"
    exit 0
fi

filter=${1:-.}
"$root/tools/install-deps.sh" jq
"$root/tools/build.sh" ${CMAKE_ARGS:-}
"$root/tools/start-pulseaudio.sh"
rm -rf "$out"
mkdir -p "$out/failed" "$out/logs" "$out/done"

# Fields apart by 0x1e, list items by 0x1f (a tab would run empty fields
# together): name, working folder, RUN_SERIAL, resource locks, environment, command
ctest --test-dir "$build" --show-only=json-v1 | jq -r '
    .tests[] | select(.name | startswith("tst_"))
    | (.properties // [] | map({(.name): .value}) | add // {}) as $p
    | [.name, ($p.WORKING_DIRECTORY // "."), ($p.RUN_SERIAL // false | tostring),
       ($p.RESOURCE_LOCK // [] | join(",")), ($p.ENVIRONMENT // [] | join("\u001f")),
       (.command | join("\u001f"))] | join("\u001e")' >"$out/tests.list"

declare -A locked=()
parallel=() serial=()
while IFS=$'\x1e' read -r name _ run_serial locks _; do
    [[ $name =~ $filter ]] || continue
    if [ "$run_serial" = true ]; then
        serial+=("$name")
    elif [ -n "$locks" ]; then
        locked[$locks]+="$name "
    else
        parallel+=("$name")
    fi
done <"$out/tests.list"
# A lock's tests go one after the other in one job, started first.
parallel=("${locked[@]}" "${parallel[@]}")

in_display() { xvfb-run -a -s "$screen" "$self" --worker "$1" >"$out/logs/$1.worker.log" 2>&1 || true; }
run_job() { local n; for n in $1; do in_display "$n"; done; }

start=$SECONDS
jobs_max=${JOBS:-4}
for job in "${parallel[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs_max)); do wait -n || true; done
    run_job "$job" &
done
wait
for name in "${serial[@]}"; do run_job "$name"; done
took=$((SECONDS - start))

functions=0 executables=0
for name in $(printf '%s\n' "${parallel[@]}" "${serial[@]}"); do
    if [ -f "$out/done/$name" ]; then
        functions=$((functions + $(cat "$out/done/$name")))
        executables=$((executables + 1))
        rm -f "$out/logs/$name.worker.log"
    else
        echo "$name: did not finish (see $out/logs/$name.worker.log)" >>"$out/failed/$name"
    fi
done
echo
echo "$functions test functions of $executables executables, each alone and twice in a row,"
echo "and each executable's functions in reverse order, in $((took / 60)) min $((took % 60)) s."
if compgen -G "$out/failed/*" >/dev/null; then
    cat "$out"/failed/*
    echo "$(cat "$out"/failed/* | wc -l) failing; logs in $out/logs/"
    exit 1
fi
echo "No failing test function."
