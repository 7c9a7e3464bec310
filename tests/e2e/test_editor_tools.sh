#!/usr/bin/env bash
# The level editor's rectangles and typed paths in a real window, with the mouse and the keys
# as a person uses them: a Shift+drag paints a rectangle of water, shown while it is dragged,
# and a Shift+drag with the right button cuts air into the ground; the level is saved and the
# game's loader reads the rectangles back. Save As writes the level under a typed name and the
# editor goes on with that file; Ctrl+O opens a level by a path completed with Tab.
set -euo pipefail
# shellcheck source=tests/edit/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../edit/e2e_helpers.sh"
editor_start_display "$@"
e2e_setup

WATER="20 20 140"
# The prompt's question, in its box over the map.
PROMPT_X=52
PROMPT_Y=160

# shift_drag BUTTON X0 Y0 X1 Y1: a drag with Shift held from before the press to after the
# release, as a person holds it.
shift_drag() {
    xdotool keydown shift
    sleep 0.1
    drag "$@"
    xdotool keyup shift
    sleep 0.1
}

# row_of LEVEL ROW: the cells of a row as the game's loader reads them.
row_of() {
    "$PEELRUN_DUMP" "$1" | sed -n "s/^row $2 //p"
}

# ---------------------------------------------------------------- Shift+drag

editor_start media/rect.lvl
press w
# The rectangle shows while the button is held, before anything is painted.
xdotool keydown shift
sleep 0.1
xdotool mousemove "$(cell_x 3)" "$(cell_y 4)"
sleep 0.1
xdotool mousedown 1
sleep 0.1
xdotool mousemove "$(cell_x 5)" "$(cell_y 5)"
sleep 0.1
xdotool mousemove "$(cell_x 6)" "$(cell_y 6)"
sleep 0.1
editor_shot
expect_pixel editor.tga $((3 * 32)) $((4 * 32)) "$YELLOW" "the rectangle's top left corner"
expect_pixel editor.tga $((7 * 32 - 1)) $((7 * 32 - 1)) "$YELLOW" "the rectangle's bottom right corner"
expect_cell editor.tga 4 5 "$AIR" "a cell inside the rectangle before the release"
xdotool mouseup 1
sleep 0.1
xdotool keyup shift
sleep 0.1
editor_shot
for row in 4 5 6; do
    for column in 3 6; do
        expect_cell editor.tga "$column" "$row" "$WATER" "water painted by the rectangle"
    done
done
expect_cell editor.tga 2 5 "$AIR" "air left of the rectangle"
expect_cell editor.tga 7 5 "$AIR" "air right of the rectangle"
expect_cell editor.tga 5 3 "$AIR" "air above the rectangle"
expect_cell editor.tga 5 7 "$AIR" "air below the rectangle"
ok "Shift+drag shows the rectangle while dragged and paints it with the brush"

# With the right button the rectangle is air; dragged below the map, it reaches the bottom row.
shift_drag 3 "$(cell_x 10)" "$(cell_y 13)" "$(cell_x 11)" 590
editor_shot
expect_cell editor.tga 10 13 "$AIR" "air cut into the ground top"
expect_cell editor.tga 11 14 "$AIR" "air cut into the ground"
expect_cell editor.tga 12 14 "$GROUND" "ground beside the cut"
ok "Shift+drag with the right button cuts air down to the bottom row"

# One undo takes the whole cut back, a second the water.
press ctrl+z
editor_shot
expect_cell editor.tga 11 14 "$GROUND" "the ground again after one undo"
expect_cell editor.tga 6 6 "$WATER" "the water after one undo"
press ctrl+y
press ctrl+s
editor_shot
expect_text editor.tga left 8 "$MESSAGE_LINE" "$EDITOR_GOOD" "saved media/rect.lvl and its companion"
ok "each rectangle is one undo step"

air=$(printf 'A%.0s' $(seq 1 100))
for row in 4 5 6; do
    [ "$(row_of media/rect.lvl "$row")" = "AAAWWWW${air:7}" ] ||
        fail "the game loads row $row as $(row_of media/rect.lvl "$row")"
done
[ "$(row_of media/rect.lvl 3)" = "$air" ] || fail "row 3 is $(row_of media/rect.lvl 3)"
[ "$(row_of media/rect.lvl 13)" = "$(printf 'T%.0s' $(seq 1 10))AA$(printf 'T%.0s' $(seq 13 100))" ] ||
    fail "the game loads row 13 as $(row_of media/rect.lvl 13)"
[ "$(row_of media/rect.lvl 14)" = "$(printf 'L%.0s' $(seq 1 10))AA$(printf 'L%.0s' $(seq 13 100))" ] ||
    fail "the game loads row 14 as $(row_of media/rect.lvl 14)"
ok "the game's loader reads both rectangles back from the saved level"

# ---------------------------------------------------------------- Save As and Open

cp media/rect.lvl rect-before.lvl
click 1 "$(cell_x 20)" "$(cell_y 2)"
press ctrl+shift+s
editor_shot
expect_text editor.tga left "$PROMPT_X" "$PROMPT_Y" "$YELLOW" "Save the level as:"
press ctrl+u
xdotool type --delay 60 "media/copy"
press Return
editor_shot
expect_text editor.tga left 8 "$MESSAGE_LINE" "$EDITOR_GOOD" \
    "saved as media/copy.lvl and its companion"
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/copy.lvl   columns 0-24"
cmp -s media/rect.lvl rect-before.lvl || fail "Save As changed the level it came from"
[ "$(row_of media/copy.lvl 2 | cut -c 21)" = "W" ] || fail "the copy lacks the cell painted last"
[ "$(row_of media/copy.lvl 5)" = "$(row_of media/rect.lvl 5)" ] || fail "the copy lacks the water"
[ -f media/copy.inf ] || fail "Save As wrote no companion"
ok "Save As writes the level under the typed name, with .lvl added"

# The editor goes on with the new file: Ctrl+S writes it, not the old one.
click 1 "$(cell_x 21)" "$(cell_y 2)"
press ctrl+s
sleep 0.3
[ "$(row_of media/copy.lvl 2 | cut -c 22)" = "W" ] || fail "Ctrl+S did not save the new file"
cmp -s media/rect.lvl rect-before.lvl || fail "Ctrl+S after Save As wrote the old file"
ok "after Save As, Ctrl+S saves the new file"

# Ctrl+O with Tab: "media/re" completes to the one level whose name starts so.
press ctrl+o
editor_shot
expect_text editor.tga left "$PROMPT_X" "$PROMPT_Y" "$YELLOW" "Open the level file:"
press ctrl+u
xdotool type --delay 60 "media/re"
press Tab
press Return
editor_shot
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/rect.lvl   columns 0-24"
expect_cell editor.tga 20 2 "$AIR" "rect.lvl as it was saved, without the later cells"
expect_cell editor.tga 4 5 "$WATER" "rect.lvl's water"
ok "Ctrl+O opens the level whose path Tab completed"

press Escape
wait_game_exit 10 || fail "Escape did not end the editor"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
