#!/usr/bin/env bash
# Play-testing from the level editor in its real window: F5 plays the level being edited from its
# start with the game's keys and head-up display, Escape comes back to the editor as it was; F6
# plays from the column under the pointer; the end of the game holds its last frame until a key
# is pressed after it, which comes back to the editor.
set -euo pipefail
# shellcheck source=tests/edit/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../edit/e2e_helpers.sh"
editor_start_display "$@"
e2e_setup

# The game's 640 x 480 view, centred in the editor's 800-pixel window.
VIEW_LEFT=80

# The player's sprite is 20 pixels wide: how many of its pixels a band of the view shows.
player_pixels() {
    # shellcheck disable=SC2086 # the colour is three numbers
    probe screen.tga count $PLAYER $((VIEW_LEFT + $1)) 0 $((VIEW_LEFT + $2)) 480
}

# A start at the left, no exit, and a pit in columns 10 and 11 to fall out of the map through.
# The editor looks at it from column 3.
write_level play S "SAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" \
    "LLLLLLLLLLAALLLLLLLLLLLLLLLLLLLLLLLLLLLL"
editor_start media/play.lvl
press Right Right Right
editor_shot
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/play.lvl   columns 3-27"

press F5
wait_screen_text 5 left $((VIEW_LEFT + 16)) 16 "$YELLOW" "SCORE: 0"
expect_text screen.tga left $((VIEW_LEFT + 16)) 32 "$YELLOW" "TIME LEFT: "
[ "$(player_pixels 0 32)" -gt 0 ] || fail "no player on the start at the left"
# The ground runs on past both edges of the view; a player sees none of it there.
expect_pixel screen.tga $((VIEW_LEFT + 8)) 470 "$GROUND" "the ground inside the view"
expect_pixel screen.tga $((VIEW_LEFT - 8)) 470 "0 0 0" "left of the view"
expect_pixel screen.tga $((VIEW_LEFT + 648)) 470 "0 0 0" "right of the view"
ok "F5 plays the level in the game's 640-pixel view with its head-up display, the player on the start"

hold Right 1.5
capture screen.tga
[ "$(player_pixels 0 32)" -eq 0 ] || fail "the player did not move off the start with Right"
[ "$(player_pixels 32 640)" -gt 0 ] || fail "the player is nowhere to be seen after walking"
ok "the game's keys move the player"

hold Escape 0.3
wait_screen_text 5 left 8 "$MESSAGE_LINE" "$WHITE" "play-test: ended with Escape"
game_running || fail "Escape in the play-test ended the editor"
editor_shot
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/play.lvl   columns 3-27"
press Home
editor_shot
expect_cell editor.tga 0 13 "$PLAYER" "the start, where it was"
ok "Escape returns to the editor, with the level unchanged and the view where it was"

# From the column under the pointer: the players fall from the first free cell of column 12.
xdotool mousemove "$(cell_x 12)" "$(cell_y 3)"
sleep 0.2
press F6
wait_screen_text 5 left $((VIEW_LEFT + 16)) 16 "$YELLOW" "SCORE: 0"
# The game's camera puts the player in column 12 (x 400) at the middle of its view.
[ "$(player_pixels 0 280)" -eq 0 ] || fail "a player at the start, not in column 12"
[ "$(player_pixels 304 336)" -gt 0 ] || fail "no player in column 12"
hold Escape 0.3
wait_screen_text 5 left 8 "$MESSAGE_LINE" "$WHITE" "play-test: ended with Escape"
ok "F6 plays from the column under the pointer"

# Walking right from the start ends in the pit, and the game with it, and the editor says where.
# The last frame stays with the ending below it until a key is pressed after the end: the Right
# still held does not count, and the Escape meant for the play-test only goes back to editing.
ENDING="play-test: player 0 fell out of the map at column 11 after "
press F5
wait_screen_text 5 left $((VIEW_LEFT + 16)) 16 "$YELLOW" "SCORE: 0"
key_down Right
shown=0
wait_until 15 screen_has_text left 8 "$MESSAGE_LINE" "$WHITE" "$ENDING" || shown=$?
[ "$shown" -eq 0 ] || fail "the play-test did not end with the fall into the pit at column 11"
sleep 0.5
key_up Right
capture screen.tga
has_text screen.tga left 8 "$MESSAGE_LINE" "$WHITE" "$ENDING" ||
    fail "the key held from play took the ending away"
ok "the end of the game holds the last frame with the ending"

press Escape
sleep 0.5
game_running || fail "the Escape after the play-test's end quit the editor"
editor_shot
expect_text editor.tga left 8 "$MESSAGE_LINE" "$WHITE" "$ENDING"
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/play.lvl   columns 0-24"
ok "Escape after a play-test that ended by itself returns to editing; the editor still runs"

press Escape
wait_game_exit 10 || fail "Escape did not end the editor"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
