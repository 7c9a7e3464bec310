#!/usr/bin/env bash
# The main menu: "New Game" highlighted at start, Up and Down move the highlight and stop at both
# ends, X saves a screenshot of the menu, Space chooses like Enter.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

write_every_level S "SAAA" "LLLL"
start_game
expect_menu screenshot.tga 0
probe screenshot.tga size | grep -qx "640 480" || fail "the screenshot is not 640 x 480"
ok "New Game red, the other entries green"

press Down
menu_screenshot
expect_menu screenshot.tga 1
ok "Down highlights Options"

press Up Up
menu_screenshot
expect_menu screenshot.tga 0
ok "Up on New Game stays there"

press Down Down
menu_screenshot
expect_menu screenshot.tga 2
press Down Down Down
menu_screenshot
expect_menu screenshot.tga 3
ok "Down stops at Exit"

press Up
menu_screenshot
expect_menu screenshot.tga 2
ok "Up from Exit highlights High Scores"

# Space chooses like Enter: the high-score screen, with the table the game starts with.
press space
wait_screen_text 5 centre 320 160 "$RED" "$(highscore_line QOZ 10)"
expect_highscores screen.tga "QOZ 10" "QOZ 9" "QOZ 8" "QOZ 7" "QOZ 6" "QOZ 5" "QOZ 4" \
    "QOZ 3" "QOZ 2" "QOZ 1"
press Return
wait_menu 2
ok "Space opens the high-score screen: ten default entries"

press Down space
wait_game_exit 10 || fail "Exit did not end the game"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
