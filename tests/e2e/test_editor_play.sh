#!/usr/bin/env bash
# Play-testing from the level editor in its real window: F5 plays the level being edited from its
# start with the game's keys and head-up display, Escape comes back to the editor as it was; F6
# plays from the column under the pointer.
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source=tests/edit/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../edit/e2e_helpers.sh"
editor_start_display "$@"
e2e_setup

PLAYER="250 140 20"
# The player's sprite is 20 pixels wide: how many of its pixels a band of the screen shows.
player_pixels() {
    probe screen.tga count 250 140 20 "$1" 0 "$2" 480
}

# A start at the left, no exit: only Escape ends a play-test.
write_level play S "SAAAAAAAAAAAAAAAAAAA" "LLLLLLLLLLLLLLLLLLLL"
editor_start media/play.lvl
scroll_before=$(probe editor.tga pixel "$(cell_x 0)" "$(cell_y 13)")

press F5
wait_screen_text 5 left 16 16 "$YELLOW" "SCORE: 0"
expect_text screen.tga left 16 32 "$YELLOW" "TIME LEFT: "
[ "$(player_pixels 0 32)" -gt 0 ] || fail "no player on the start at the left"
ok "F5 plays the level with the game's head-up display, the player on the start"

hold Right 1.5
capture screen.tga
[ "$(player_pixels 0 32)" -eq 0 ] || fail "the player did not move off the start with Right"
[ "$(player_pixels 32 640)" -gt 0 ] || fail "the player is nowhere to be seen after walking"
ok "the game's keys move the player"

hold Escape 0.3
wait_screen_text 5 left 8 "$MESSAGE_LINE" "$WHITE" "play-test: ended with Escape"
game_running || fail "Escape in the play-test ended the editor"
editor_shot
has_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/play.lvl (modified)" &&
    fail "the play-test changed the level"
[ "$(probe editor.tga pixel "$(cell_x 0)" "$(cell_y 13)")" = "$scroll_before" ] ||
    fail "the editor does not show the level as before"
expect_cell editor.tga 0 13 "$PLAYER" "the start, where it was"
ok "Escape returns to the editor, with the level and the view as they were"

# From the column under the pointer: the players fall from the first free cell of column 12.
xdotool mousemove "$(cell_x 12)" "$(cell_y 3)"
sleep 0.2
press F6
wait_screen_text 5 left 16 16 "$YELLOW" "SCORE: 0"
[ "$(player_pixels 0 300)" -eq 0 ] || fail "a player at the start, not in column 12"
[ "$(player_pixels 384 416)" -gt 0 ] || fail "no player in column 12"
hold Escape 0.3
wait_screen_text 5 left 8 "$MESSAGE_LINE" "$WHITE" "play-test: ended with Escape"
ok "F6 plays from the column under the pointer"

press Escape
wait_game_exit 10 || fail "Escape did not end the editor"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
