#!/usr/bin/env bash
# A level file and its companion swapped between regular files and FIFOs, over and over, while
# lvlcheck and lvlsolve read them. A tool that asks whether a name is a regular file and then
# opens the name again can be handed the FIFO in between, and waits for a writer for ever. Every
# run must end within its timeout, whichever of the two it found; the blocked runs are counted.
#
# RACE_RUNS (150 unless set) runs of each tool.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
work_dir
cd "$WORK"
RUNS=${RACE_RUNS:-150}
SECONDS_PER_RUN=3

cp "$PEELRUN_SOURCE/media/grass01.lvl" level.file
cp "$PEELRUN_SOURCE/media/grass01.inf" companion.file
mkfifo level.fifo companion.fifo
cp "$PEELRUN_SOURCE/tests/recordings/grass01.rec" run.rec

# Links the regular file, then the FIFO, over each name, as fast as it can. rename never leaves
# the name missing, so every open finds one or the other.
perl -e '
    while (1) {
        for my $kind ("file", "fifo") {
            for my $name ("level", "companion") {
                my $real = $name eq "level" ? "t.lvl" : "t.inf";
                unlink("$name.new");
                link("$name.$kind", "$name.new") or die "link: $!";
                rename("$name.new", $real) or die "rename: $!";
            }
        }
    }' &
SWAPPER=$!
trap 'kill "$SWAPPER" 2>/dev/null; rm -rf "$WORK"' EXIT
wait_until_there() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ -e t.lvl ] && [ -e t.inf ] && return 0
        sleep 0.05
    done
    return 1
}
wait_until_there || fail "the swapper made no level"

# race TOOL ARGS...: runs the tool RUNS times and prints how many runs did not end within
# SECONDS_PER_RUN, how many read the regular files (status 0) and how many did not (status 1:
# the FIFO, which a tool must refuse without waiting).
race() {
    local blocked=0 read=0 refused=0 i status
    for ((i = 0; i < RUNS; i++)); do
        status=0
        timeout "$SECONDS_PER_RUN" "$@" >/dev/null 2>&1 </dev/null || status=$?
        case $status in
        0) read=$((read + 1)) ;;
        1) refused=$((refused + 1)) ;;
        124) blocked=$((blocked + 1)) ;;
        *) fail "$* exited with status $status" ;;
        esac
    done
    echo "$blocked $read $refused"
}

# check_race NAME TOOL ARGS...
check_race() {
    local name=$1 blocked read refused
    shift
    read -r blocked read refused < <(race "$@")
    echo "$name: $blocked of $RUNS runs blocked ($read read the files, $refused refused a FIFO)"
    [ "$blocked" -eq 0 ] || fail "$name blocked in $blocked of $RUNS runs"
    # Both must have happened, or the race was not run.
    [ "$read" -gt 0 ] || fail "$name never read the regular files"
    [ "$refused" -gt 0 ] || fail "$name never met a FIFO"
}

# A clean level: lvlcheck says "ok" (status 0) when it read both files, 1 when either was a FIFO.
check_race lvlcheck "$LVLCHECK" t.lvl
# The recording finishes the level (status 0) when trace read both files; a FIFO level cannot be
# read and a FIFO companion leaves the level without its start, so the run does not finish (1).
check_race "lvlsolve trace" "$LVLSOLVE" trace t.lvl run.rec
kill -0 "$SWAPPER" 2>/dev/null || fail "the swapper stopped"

finish
