#!/usr/bin/env bash
# Every shipped level forgives a player who hesitates: its recording, replayed with a pause of
# K frames without keys before any one of its lines, still finishes for at least 90 % of the
# lines with K = 1 and 70 % with K = 3 (lvlsolve slack). Prints the figures of every level.
# The shipped levels are those in media/, each with tests/recordings/LEVEL.rec, and those that
# each shipped campaign brings in campaigns/NAME/, each with tests/recordings/NAME/LEVEL.rec.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
work_dir
cd "$PEELRUN_SOURCE"

declare -A REQUIRED=([1]=90 [3]=70)

# measure NAME LEVEL RECORDING: the slack of one level's recording, NAME in the messages.
measure() {
    local name=$1 level=$2 recording=$3
    if [ ! -f "$recording" ]; then
        fail "$name: no recording $recording to measure its slack with"
        return
    fi
    if ! "$LVLSOLVE" slack "$level" "$recording" --pause 1 --pause 3 >"$WORK/out" 2>"$WORK/err"; then
        fail "$name: lvlsolve slack failed: $(cat "$WORK/err")"
        return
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
}

for level in media/*.lvl; do
    name=$(basename "$level" .lvl)
    measure "$name" "$level" "tests/recordings/$name.rec"
done

for level in campaigns/*/*.lvl; do
    [ -e "$level" ] || continue
    campaign=$(basename "$(dirname "$level")")
    name=$(basename "$level" .lvl)
    measure "$campaign/$name" "$level" "tests/recordings/$campaign/$name.rec"
done

finish
