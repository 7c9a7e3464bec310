#!/usr/bin/env bash
# The real game whose X server goes away: shut down (SIGTERM) or killed (SIGKILL) during play, and
# shut down while the main menu shows. The game used to crash with SIGSEGV a moment later; now it
# says on stderr that it lost the X server and ends with status 1. The script runs an X server
# of its own for each game, so that it can take it away.
#
# Not set -e: lib.sh's helpers report failure through their status and fail themselves.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ -x "${PEELRUN:-}" ] || fail "PEELRUN must name the game binary"
[ -x "${PEELRUN_TOOLS:-}/tgaprobe" ] || fail "PEELRUN_TOOLS must hold tgaprobe"

XVFB_PID=""
fifo_dir=$(mktemp -d)

stop_x() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    XVFB_PID=""
}

# A 640 x 480 x 24 Xvfb of our own, on a display number it picks itself.
start_x() {
    rm -f "$fifo_dir/display"
    mkfifo "$fifo_dir/display"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$fifo_dir/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    local n=""
    read -r -t 20 n <"$fifo_dir/display"
    [ -n "$n" ] || fail "could not start Xvfb"
    export DISPLAY=":$n"
}

e2e_setup
trap 'status=$?; stop_x; rm -rf "$fifo_dir"; (exit "$status"); e2e_cleanup' EXIT

write_every_level S "SAAAAA" "LLLLLL"
for run in "TERM play" "KILL play" "TERM menu"; do
    read -r how where <<<"$run"
    start_x
    start_game
    if [ "$where" = play ]; then
        start_play
        sleep 0.5
    fi
    kill "-$how" "$XVFB_PID"
    wait_game_exit 10 || fail "the game still runs 10 s after SIG$how to its X server"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    [ "$GAME_STATUS" -eq 1 ] ||
        fail "after SIG$how to the X server during $where the status is $GAME_STATUS, expected 1"
    grep -q -F "peelrun: lost the connection to the X server :" game.log ||
        fail "after SIG$how to the X server during $where stderr says nothing of it"
    ok "the X server shut down by SIG$how during $where: status 1 and a line on stderr"
done
