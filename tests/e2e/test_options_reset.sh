#!/usr/bin/env bash
# The options menu after a scoring game: "Return" alone keeps the table, "Not to be" and then
# "Return" bring back the ten default entries.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

# 100 for the banana, then the exit: 150 points; the next level walls the player in.
write_first_level SB "SBEA" "LLLL"
write_later_levels S "SLAA" "LLLL"
start_game
start_play
hold_until_score Right 150 20
hold Escape 0.3
wait_screen_text 5 centre 320 160 "$WHITE" "HIGHSCORE! ENTER YOUR NAME"
press x y z Return

# From "New Game" to "High Scores"; the screen lists the table; Space goes back.
press Down Down Return
wait_screen_text 5 centre 320 160 "$RED" "$(highscore_line xyz 150)"
press space
wait_menu 2
ok "the entry is in the table"

# "Return" alone.
press Up Return
wait_screen_text 5 centre 320 240 "$RED" "To be"
expect_text screen.tga centre 320 250 "$GREEN" "Not to be"
expect_text screen.tga centre 320 260 "$GREEN" "Return"
press Down Down Return
menu_screenshot
expect_menu screenshot.tga 1
press Down Return
wait_screen_text 5 centre 320 160 "$RED" "$(highscore_line xyz 150)"
press space
wait_menu 2
ok "Return alone keeps the table"

# "Not to be", then "Return".
press Up Return
wait_screen_text 5 centre 320 240 "$RED" "To be"
press Down Return Down Return
menu_screenshot
expect_menu screenshot.tga 1
press Down Return
wait_screen_text 5 centre 320 160 "$RED" "$(highscore_line QOZ 10)"
expect_highscores screen.tga "QOZ 10" "QOZ 9" "QOZ 8" "QOZ 7" "QOZ 6" "QOZ 5" "QOZ 4" \
    "QOZ 3" "QOZ 2" "QOZ 1"
press space
wait_menu 2
ok "Not to be and Return bring back the default table"

press Down Return
wait_game_exit 10 || fail "Exit did not end the game"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
