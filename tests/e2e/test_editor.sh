#!/usr/bin/env bash
# The level editor in a real window, with mouse clicks and keys as a person makes them: a new
# level gets ground, a start, an exit, a banana and a bouncer, one stroke is undone, the level is
# saved and the editor quits. The level checks then pass the saved file, the game's loader reads
# the painted cells back and the solver finishes the level. Quitting with unsaved changes asks.
set -euo pipefail
# shellcheck source=tests/edit/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../edit/e2e_helpers.sh"
editor_start_display "$@"
e2e_setup

# ---------------------------------------------------------------- the command line

"$PEELRUN_EDIT" --help >help.txt || fail "--help ended with status $?"
grep -q '^usage: peelrun-edit \[FILE.lvl\]' help.txt || fail "--help prints no usage: $(head -n 1 help.txt)"
status=0
"$PEELRUN_EDIT" --frobnicate 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with status $status"
[ "$(head -n 1 err.txt)" = "peelrun-edit: unknown option --frobnicate" ] || fail "$(cat err.txt)"
status=0
"$PEELRUN_EDIT" media/level.inf 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "a companion opened as a level ended with status $status"
[ "$(wc -l <err.txt)" -eq 1 ] || fail "a companion opened as a level: $(cat err.txt)"
ok "--help prints the usage; a wrong option or a companion for a level gets one clear line"

# ---------------------------------------------------------------- a new level, painted

editor_start media/made.lvl
editor_shot
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/made.lvl"
expect_text editor.tga left 8 "$MESSAGE_LINE" "$EDITOR_GOOD" "the screen is saved as editor.tga"
expect_cell editor.tga 3 5 "$AIR" "air"
expect_cell editor.tga 3 13 "$GROUND_TOP" "ground top"
expect_cell editor.tga 3 14 "$GROUND" "ground"
ok "a new level of air over ground top and ground, at column 0"

# Ground, a start, a banana, an exit, and a bouncer behind a wall of ground beyond the exit.
press l
drag 1 "$(cell_x 12)" "$(cell_y 12)" "$(cell_x 16)" "$(cell_y 12)"
press s
click 1 "$(cell_x 1)" "$(cell_y 12)"
press b
click 1 "$(cell_x 4)" "$(cell_y 12)"
press e
click 1 "$(cell_x 8)" "$(cell_y 12)"
press 1
click 1 "$(cell_x 20)" "$(cell_y 12)"
# A stroke of water across the way, taken back.
press w
drag 1 "$(cell_x 2)" "$(cell_y 13)" "$(cell_x 6)" "$(cell_y 13)"
editor_shot
expect_cell editor.tga 4 13 "20 20 140" "the water just painted"
press ctrl+z
editor_shot
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/made.lvl (modified)"
expect_cell editor.tga 4 13 "$GROUND_TOP" "ground top again after the undo"
expect_cell editor.tga 1 12 "$PLAYER" "the start"
expect_cell editor.tga 4 12 "$BANANA" "the banana"
expect_cell editor.tga 8 12 "$EXIT" "the exit"
expect_cell editor.tga 14 12 "$GROUND" "the ground"
expect_cell editor.tga 20 12 "$BOUNCER" "the bouncer"
expect_text editor.tga left 8 "$CHECK_LINE" "$EDITOR_GOOD" "checks: no problems"
ok "the painted cells show their images; the undone stroke is gone"

# F10 straight after Ctrl+S, as one burst of keys: the screenshot shows what the save said.
rm -f editor.tga
press --delay 0 ctrl+s F10
wait_until 5 test -f editor.tga || fail "F10 saved no editor.tga"
expect_text editor.tga left 8 "$MESSAGE_LINE" "$EDITOR_GOOD" \
    "saved media/made.lvl and its companion"
has_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/made.lvl (modified)" &&
    fail "the level is still shown as modified after the save"
press Escape
wait_game_exit 10 || fail "Escape did not end the editor"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
ok "Ctrl+S saves; Escape then quits at once"

# ---------------------------------------------------------------- what the others make of it

check_output=$("$PEELRUN_TOOLS/lvlcheck" media/made.lvl) || fail "lvlcheck: $check_output"
[ "$check_output" = "media/made.lvl: ok" ] || fail "lvlcheck says: $check_output"
[ "$(cat media/made.inf)" = "SB1|" ] || fail "the companion lists: $(cat media/made.inf)"
ok "lvlcheck accepts the saved level; the companion lists S, B and 1"

dump=$("$PEELRUN_DUMP" media/made.lvl)
row12=$(grep '^row 12 ' <<<"$dump")
expected="row 12 AAAAAAAAEAAALLLLL$(printf 'A%.0s' $(seq 18 100))"
[ "$row12" = "$expected" ] || fail "the game loads row 12 as: $row12"
grep -qx "row 13 $(printf 'T%.0s' $(seq 1 100))" <<<"$dump" ||
    fail "the game loads row 13 as: $(grep '^row 13 ' <<<"$dump")"
grep -qx "players 48 400" <<<"$dump" || fail "the players start elsewhere: $dump"
grep -qx "enemy 1 656 400" <<<"$dump" || fail "no bouncer at cell (20, 12): $dump"
grep -qx "banana 144 400" <<<"$dump" || fail "no banana at cell (4, 12): $dump"
[ "$(grep -c '^enemy\|^banana' <<<"$dump")" -eq 2 ] || fail "other things in the level: $dump"
ok "the game's loader reads back the ground, the start, the exit, the banana and the bouncer"

"$PEELRUN_TOOLS/lvlsolve" solve media/made.lvl >made.rec 2>solve.log ||
    fail "lvlsolve cannot finish the level: $(tail -n 2 solve.log)"
"$PEELRUN_TOOLS/lvlsolve" trace media/made.lvl made.rec >/dev/null ||
    fail "the solver's run does not finish the level"
ok "the solver finishes the saved level: $(tail -n 1 solve.log)"

# ---------------------------------------------------------------- unsaved changes

cp media/made.lvl saved.lvl
QUESTION="The level has unsaved changes."
editor_start media/made.lvl
click 1 "$(cell_x 2)" "$(cell_y 5)"
press Escape
editor_shot
expect_text editor.tga centre 400 216 "$YELLOW" "$QUESTION"
game_running || fail "the editor quit with unsaved changes"
press Escape
editor_shot
has_text editor.tga centre 400 216 "$YELLOW" "$QUESTION" &&
    fail "Escape did not take the question away"
game_running || fail "the editor quit after Escape on the question"
expect_cell editor.tga 2 5 "$GROUND_TOP" "the unsaved change, still there"
ok "Escape with unsaved changes asks; Escape again goes back to the level"

press Escape
sleep 0.3
press n
wait_game_exit 10 || fail "N did not quit the editor"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
cmp -s media/made.lvl saved.lvl || fail "N saved the level"
ok "N quits without saving"

# ---------------------------------------------------------------- a save that fails

editor_start nowhere/lost.lvl
click 1 "$(cell_x 3)" "$(cell_y 4)"
press ctrl+s
editor_shot
expect_text editor.tga left 8 "$MESSAGE_LINE" "$EDITOR_BAD" \
    "cannot save nowhere/lost.lvl: No such file or directory; the level is kept here, unsaved"
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "nowhere/lost.lvl (modified)"
expect_cell editor.tga 3 4 "$GROUND_TOP" "the painted cell, still there"
press Escape
sleep 0.3
press n
wait_game_exit 10 || fail "N did not quit the editor"
[ ! -e nowhere ] || fail "the failed save left something behind"
ok "a save that cannot be written says why on the screen and keeps the level"
