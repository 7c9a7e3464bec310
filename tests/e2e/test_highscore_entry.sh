#!/usr/bin/env bash
# A game that beats the default table: the name prompt over the last frame of the game, three
# letters typed as they are, and the high-score screen listing the new entry first.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

# Three bananas (300) and the exit (half of it again) right of the start: 450 points. The next
# level walls the player in, so the score stays there until Escape.
write_first_level SB "SBBBEA" "LLLLLL"
write_later_levels S "SLAA" "LLLL"
start_game
start_play
hold_until_score Right 450 20
ok "the game scored 450"

hold Escape 0.3
wait_screen_text 5 centre 320 160 "$WHITE" "HIGHSCORE! ENTER YOUR NAME"
expect_text screen.tga left 16 16 "$YELLOW" "SCORE: 450"
ok "the prompt stands in white over the last frame of the game"

press a b C
wait_screen_text 5 centre 320 240 "$WHITE" "abC"
expect_text screen.tga centre 320 160 "$WHITE" "HIGHSCORE! ENTER YOUR NAME"
ok "the typed name is shown at the centre"

press Return
menu_screenshot
expect_menu screenshot.tga 0
[ "$(probe screenshot.tga count 255 255 255 0 0 640 480)" -eq 0 ] ||
    fail "the prompt is still on the screen after the name was entered"
ok "the menu is drawn afresh after the name entry"

press Down Down Return
wait_screen_text 5 centre 320 160 "$RED" "$(highscore_line abC 450)"
expect_highscores screen.tga "abC 450" "QOZ 10" "QOZ 9" "QOZ 8" "QOZ 7" "QOZ 6" "QOZ 5" \
    "QOZ 4" "QOZ 3" "QOZ 2"
has_text screen.tga centre 320 160 "$RED" "$(highscore_line QOZ 10)" &&
    fail "the first line still reads like a default entry"
ok "the new entry heads the table; the lowest default entry fell off"

# The key that leaves the high-score screen does not reach the menu: Space there would open
# the high-score screen again.
press space
wait_menu 2
ok "a key leaves the high-score screen and is not used again"

press Down Return
wait_game_exit 10 || fail "Exit did not end the game"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
