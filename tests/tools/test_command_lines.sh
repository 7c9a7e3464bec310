#!/usr/bin/env bash
# The tools' command lines: --help prints the usage and exits 0; a wrong command line or a number
# out of range says what is wrong and exits 2; a target cell outside the map exits 1.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
work_dir
cd "$PEELRUN_SOURCE"
LEVEL=media/grass01.lvl

for tool in "$LVLSOLVE" "$LVLCHECK"; do
    status=0
    "$tool" --help >"$WORK/out" 2>"$WORK/err" || status=$?
    if [ "$status" -ne 0 ] || ! grep -q "^usage: " "$WORK/out" || [ -s "$WORK/err" ]; then
        fail "$tool --help: status $status, stdout $(head -c 200 "$WORK/out")"
    fi
done
expect 2 "^lvlcheck: no level file given$" 512 "$LVLCHECK"

# Each wrong option and the reason given for it, before the usage.
while IFS='|' read -r args reason; do
    # shellcheck disable=SC2086
    expect 2 "^lvlsolve: $reason$" 512 "$LVLSOLVE" $args
done <<'CASES'
|no command given
play media/grass01.lvl|cannot make out the command line
solve media/grass01.lvl --to 9999999999,1|--to wants a whole number from 0 to 2147483647, not "9999999999"
solve media/grass01.lvl --to 5|--to wants COL,ROW, not "5"
solve media/grass01.lvl --to 5,-1|--to wants a whole number from 0 to 2147483647, not "-1"
solve media/grass01.lvl --frames 0|--frames wants a whole number from 1 to 1000000, not "0"
solve media/grass01.lvl --frames 12x|--frames wants a whole number from 1 to 1000000, not "12x"
solve media/grass01.lvl --beam -5|--beam wants a whole number from 1 to 100000000, not "-5"
solve media/grass01.lvl --memory 0|--memory wants a whole number from 1 to 1048576, not "0"
solve media/grass01.lvl --time-weight nan|--time-weight wants a number from -1e9 to 1e9, not "nan"
solve media/grass01.lvl --beam|unknown option or missing value: --beam
solve media/grass01.lvl --fast|unknown option or missing value: --fast
slack media/grass01.lvl tests/recordings/grass01.rec --pause 10001|--pause wants a whole number from 0 to 10000, not "10001"
CASES

# Numbers that fit but name no cell the search can aim for (an overflow in the making).
expect 1 "^lvlsolve: the target cell must be a column from 0 to 67108863 and a row from 0 to 14$" \
    512 "$LVLSOLVE" solve "$LEVEL" --to 99999999,1
expect 1 "^lvlsolve: the target cell must be" 512 "$LVLSOLVE" solve "$LEVEL" --to 5,15

finish
