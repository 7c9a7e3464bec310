#!/usr/bin/env bash
# The level editor's campaign mode in a real window, with a scratch home: peelrun-edit --campaign
# mine opens the first level as a copy of the shipped one, a painted cell and Ctrl+S save it into
# the player's campaign folder with a campaign.txt, Ctrl+Page Down goes on to the next level,
# and F8 plays the campaign in the real game through the launcher, from the level just saved; when
# the game ends, the editor goes on.
set -euo pipefail
# shellcheck source=tests/edit/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../edit/e2e_helpers.sh"
editor_start_display "$@"
e2e_setup

export HOME=$E2E_DIR/home XDG_DATA_HOME=$E2E_DIR/data
mkdir -p "$HOME"
campaign=$XDG_DATA_HOME/peelrun/campaigns/mine
play_dir=$XDG_DATA_HOME/peelrun/play/mine
WATER="20 20 140"

# The shipped first level as the editor sees it: a walk from the start to the exit.
write_level grass01 S "ASAAAAAAAAAAAAAAAAAAE" "TTTTTTTTTTTTTTTTTTTTT" "LLLLLLLLLLLLLLLLLLLLL"
write_level grass02 S "ASAAAAAAAAAAAAAAAAAAE" "LLLLLLLLLLLLLLLLLLLLL"

# ---------------------------------------------------------------- saving into the campaign

editor_start --campaign mine
editor_shot
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" \
    "campaign mine, level 1 of 4: grass01 (the shipped one until saved)"
expect_cell editor.tga 1 13 "$GROUND_TOP" "the shipped level's ground"
[ ! -e "$campaign" ] || fail "the campaign's folder was made before anything was saved"
ok "--campaign opens a campaign that is not there yet with the shipped first level"

press w
click 1 "$(cell_x 5)" "$(cell_y 5)"
press ctrl+s
editor_shot
expect_text editor.tga left 8 "$MESSAGE_LINE" "$EDITOR_GOOD" "saved $campaign/grass01.lvl"
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "campaign mine, level 1 of 4: grass01   "
if [ ! -f "$campaign/grass01.lvl" ] || [ ! -f "$campaign/grass01.inf" ]; then
    fail "no level and companion in $campaign: $(ls -A "$campaign" 2>&1)"
fi
grep -qx "title: mine" "$campaign/campaign.txt" || fail "campaign.txt: $(cat "$campaign/campaign.txt")"
grep -q "^author: ." "$campaign/campaign.txt" || fail "campaign.txt: $(cat "$campaign/campaign.txt")"
[ "$("$PEELRUN_DUMP" "$campaign/grass01.lvl" | sed -n 's/^row 5 //p' | cut -c 6)" = "W" ] ||
    fail "the saved level lacks the painted water"
! grep -q W media/grass01.lvl || fail "the save wrote into the shipped level"
[ ! -e "$campaign/grass02.lvl" ] || fail "a level not saved went into the campaign"
ok "Ctrl+S saves the level into the player's campaign folder, made with its campaign.txt"

press ctrl+Next
editor_shot
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "campaign mine, level 2 of 4: grass02"
expect_cell editor.tga 1 14 "$GROUND" "the shipped second level's ground"
press ctrl+Prior
editor_shot
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "campaign mine, level 1 of 4: grass01   "
expect_cell editor.tga 5 5 "$WATER" "the campaign's own first level"
ok "Ctrl+Page Down and Ctrl+Page Up step between the campaign's levels"

# ---------------------------------------------------------------- F8: the campaign in the game

press F8
# The game's main menu: X writes what the screen shows into the campaign's own directory.
shot=$play_dir/screenshot.tga
wait_until 20 bash -c "xdotool key x; sleep 0.3; test -s '$shot'" ||
    fail "the game did not start in $play_dir ($(grep -v '^ALSA' game.log | tail -3))"
sleep 0.3
expect_text "$shot" centre 320 240 "$RED" "New Game"
ok "F8 starts the game on the campaign through the launcher"

rm -f "$shot"
press Return
# The game's 640 x 480 picture is centred on the 800 x 600 screen.
wait_screen_text 5 left $((16 + 80)) $((16 + 60)) "$YELLOW" "SCORE: "
press F10
wait_until 5 test -s "$shot" || fail "F10 in play wrote no screenshot"
sleep 0.3
water=$(probe "$PEELRUN_SOURCE/media/water.tga" pixel 16 16)
expect_pixel "$shot" "$(cell_x 5)" "$(cell_y 5)" "$water" "the campaign's water in the game"
ok "the game plays the campaign's first level as saved in the editor"

press Escape
sleep 0.5
press Down Down Down Return
wait_screen_text 15 left 8 "$MESSAGE_LINE" "$WHITE" "the game has ended: back to editing"
game_running || fail "the editor ended with the game"
editor_shot
expect_cell editor.tga 5 5 "$WATER" "the level, as it was before F8"
ok "when the game ends, the editor goes on where it was"

press Escape
wait_game_exit 10 || fail "Escape did not end the editor"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
