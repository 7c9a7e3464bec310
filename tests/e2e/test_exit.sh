#!/usr/bin/env bash
# Escape does nothing in the main menu; "Exit" ends the process with status 0.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

write_every_level S "SAAA" "LLLL"
start_game

press Escape Escape
menu_screenshot
expect_menu screenshot.tga 0
game_running || fail "Escape ended the game"
press Down Down Down Escape
menu_screenshot
expect_menu screenshot.tga 3
game_running || fail "Escape on Exit ended the game"
ok "Escape does nothing in the main menu"

press Return
wait_game_exit 10 || fail "Exit did not end the game"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Exit"
ok "Exit ends the game with status 0"
