#!/usr/bin/env bash
# Start-up of the real game: without an X display it reports and exits 1; with one it opens on
# the main menu, saves a 640 x 480 screenshot on X, and "Exit" ends it with status 0.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

# No display: the library cannot start. The game ends at once; timeout only bounds a fault.
status=0
env -u DISPLAY timeout 20 "$PEELRUN" >stdout.txt 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "without a display the exit status is $status, expected 1"
# Compare the bytes, so that a line end would show.
cmp -s stdout.txt <(printf '%s' "Failed to initialise allegro") ||
    fail "without a display stdout is $(od -c stdout.txt | head -3)"
ok "no display, status 1 and the message without a line end"

# start_game waits for the first screenshot that X in the main menu saves.
start_game
probe screenshot.tga size | grep -qx "640 480" || fail "the screenshot is not 640 x 480"
expect_menu screenshot.tga 0
ok "the game opens on the main menu, and X saves it as a 640 x 480 screenshot"

expect_exit_from_menu
