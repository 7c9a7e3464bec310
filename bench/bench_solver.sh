#!/usr/bin/env bash
# The solver's time and memory: `lvlsolve solve` on every shipped level, with the options its
# recording was found with (the "# Found with: lvlsolve solve ..." line of
# tests/recordings/<level>.rec, or --beam 3000 without one), must finish within 20 s of wall
# time and 512 MiB of peak resident memory. Then a level of 50 MiB with a bouncer every 64 cells
# (scripts/huge-level), which no search can hold, must end at the solver's own memory cap (1 GiB
# unless --memory is given) with "no run found within the search", within the cap and the level
# itself.
#
#   bench/bench_solver.sh [BUILD]      (BUILD: the build directory, build unless given)
#
# Prints one line a run with its figures and bounds; exits 1 when a bound is missed. Not part of
# ctest: it measures, and a shared machine's load moves the times.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build}
lvlsolve=$(cd "$here" && realpath "$build/tools/lvlsolve")
if [ ! -x /usr/bin/time ]; then
    echo "bench_solver: needs GNU time (/usr/bin/time)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here"

MAX_SECONDS=20
MAX_MIB=512
missed=0

# run NAME MAX_SECONDS MAX_MIB EXPECTED_STATUS lvlsolve-arguments...
run() {
    local name=$1 max_seconds=$2 max_mib=$3 expected=$4
    shift 4
    local status=0
    /usr/bin/time -o "$work/time" -f "%e %U %M" "$lvlsolve" "$@" >"$work/out" 2>"$work/err" ||
        status=$?
    # GNU time puts "Command exited with non-zero status N" first for a failing command.
    read -r wall user kib < <(tail -n 1 "$work/time")
    local mib=$((kib / 1024))
    local verdict=ok
    if [ "$status" -ne "$expected" ] ||
        awk -v w="$wall" -v m="$max_seconds" 'BEGIN { exit !(w > m) }' ||
        [ "$mib" -gt "$max_mib" ]; then
        verdict=MISSED
        missed=1
    fi
    echo "$name: ${wall} s (${user} s of CPU), ${mib} MiB peak, exit $status;" \
        "bounds ${max_seconds} s, ${max_mib} MiB, exit $expected: $verdict"
    grep -E "^(found|best try|lvlsolve): " "$work/err" | sed 's/^/    /'
}

for level in media/*.lvl; do
    name=$(basename "$level" .lvl)
    options=(--beam 3000)
    found_with=$(grep -m1 "^# Found with: lvlsolve solve $level" "tests/recordings/$name.rec" \
        2>/dev/null || true)
    if [ -n "$found_with" ]; then
        read -r -a options <<<"${found_with#"# Found with: lvlsolve solve $level"}"
    fi
    run "solve $name ${options[*]}" "$MAX_SECONDS" "$MAX_MIB" 0 solve "$level" "${options[@]}"
done

scripts/huge-level "$work/huge.lvl"
# The level itself is the caller's: its rows and enemies come on top of the search's cap.
level_mib=$(( $(stat -c %s "$work/huge.lvl") * 2 / 1048576 + 64 ))
run "solve a 50 MiB level" 120 $((1024 + level_mib)) 1 solve "$work/huge.lvl"
if ! grep -q "no run found within the search: it reached its memory cap" "$work/err"; then
    echo "    MISSED: the search did not end at its memory cap"
    missed=1
fi

exit "$missed"
