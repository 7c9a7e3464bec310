#!/usr/bin/env bash
# Every shipped level forgives a player who hesitates: its recording, replayed with a pause of
# K frames without keys before any one of its lines, still finishes for at least 90 % of the
# lines with K = 1 and 70 % with K = 3 (lvlsolve slack). Prints the figures of every level.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
work_dir
cd "$PEELRUN_SOURCE"

declare -A REQUIRED=([1]=90 [3]=70)

for level in media/*.lvl; do
    name=$(basename "$level" .lvl)
    recording=tests/recordings/$name.rec
    if [ ! -f "$recording" ]; then
        fail "$name: no recording $recording to measure its slack with"
        continue
    fi
    if ! "$LVLSOLVE" slack "$level" "$recording" --pause 1 --pause 3 >"$WORK/out" 2>"$WORK/err"; then
        fail "$name: lvlsolve slack failed: $(cat "$WORK/err")"
        continue
    fi
    while read -r _ pause finished _ lines _; do
        pause=${pause%:}
        percent=$((finished * 100 / lines))
        echo "$name: pause $pause: $finished of $lines lines ($percent %)"
        if [ $((finished * 100)) -lt $((REQUIRED[$pause] * lines)) ]; then
            fail "$name: with a pause of $pause frame(s) before a line, only $finished of" \
                "$lines runs ($percent %) still finish; at least ${REQUIRED[$pause]} % must." \
                "The level asks for timing to the frame: give the way more room"
        fi
    done <"$WORK/out"
done

finish
