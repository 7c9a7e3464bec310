#!/usr/bin/env bash
# The real game told to stop by a signal. Started as a script starts a program in the background,
# with SIGINT and SIGQUIT ignored, the game used to shut Allegro down on them and then crash with
# SIGSEGV; now SIGINT and SIGQUIT, during play or in the menu, end it with 128 plus the signal's
# number and a line on stderr. The same holds with the signals at their defaults, and for SIGTERM.
#
# Not set -e: lib.sh's helpers report failure through their status and fail themselves.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

game=$PEELRUN
# The game with SIGINT and SIGQUIT back at their defaults, whatever this script was given.
with_defaults=$E2E_DIR/peelrun-with-default-signals
printf '#!/bin/sh\nexec env --default-signal=INT,QUIT "%s"\n' "$game" >"$with_defaults"
chmod +x "$with_defaults"

# stop_with SIGNAL NUMBER WHERE: starts the game, goes to WHERE (menu or play) and sends it SIGNAL.
stop_with() {
    local signal=$1 number=$2 where=$3
    start_game
    [ "$where" = play ] && start_play
    kill "-$signal" "$GAME_PID"
    wait_game_exit 10 || fail "the game still runs 10 s after SIG$signal during $where"
    [ "$GAME_STATUS" -eq $((128 + number)) ] ||
        fail "after SIG$signal during $where the status is $GAME_STATUS, expected $((128 + number))"
    grep -q -F "peelrun: stopped by SIG$signal, shutting down" game.log ||
        fail "after SIG$signal during $where stderr says nothing of it"
}

write_every_level S "SAAAAA" "LLLLLL"
trap '' INT QUIT
PEELRUN=$game
for run in "INT 2 play" "QUIT 3 play" "INT 2 menu" "QUIT 3 menu"; do
    read -r signal number where <<<"$run"
    stop_with "$signal" "$number" "$where"
    ok "ignored at start, SIG$signal during $where ends the game with $((128 + number))"
done

PEELRUN=$with_defaults
for run in "INT 2 play" "QUIT 3 menu" "TERM 15 play"; do
    read -r signal number where <<<"$run"
    stop_with "$signal" "$number" "$where"
    ok "at its default, SIG$signal during $where ends the game with $((128 + number))"
done
