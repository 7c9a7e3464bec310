# shellcheck shell=bash
# Helpers of the level editor's end-to-end tests, on top of tests/e2e/lib.sh, which this file
# sources. A script of tests/e2e begins
#
#     source "$(dirname "${BASH_SOURCE[0]}")/../edit/e2e_helpers.sh"
#     editor_start_display "$@"   # runs the script again on a private 800 x 600 x 24 Xvfb
#     e2e_setup
#
# Environment, set by ctest (tests/edit/tests.cmake): PEELRUN_EDIT, the editor; PEELRUN_DUMP, a
# program that prints what the game's loader makes of a level; and lib.sh's own.
#
# The editor's window covers the 800 x 600 screen at 0,0, so screen and window coordinates are
# the same, the pointer is always inside it and xdotool's keys reach it. Its map shows cell
# (column, row) at x 32 column, y 32 row, scrolled to column 0 when it opens.

# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# The editor's screen and its screenshot, 800 x 600 at 24 bits.
# shellcheck disable=SC2034
E2E_SCREEN=800x600x24
# shellcheck disable=SC2034
SCREENSHOT_BYTES=$((18 + 800 * 600 * 3))
# The colours of the editor's own lines of text.
# shellcheck disable=SC2034
EDITOR_GOOD="80 255 80"
# shellcheck disable=SC2034
EDITOR_BAD="255 80 80"
# The lines of text below the map: the file, the checks' verdict, the messages.
# shellcheck disable=SC2034
FILE_LINE=534
# shellcheck disable=SC2034
CHECK_LINE=546
# shellcheck disable=SC2034
MESSAGE_LINE=558

editor_start_display() {
    [ -x "${PEELRUN_EDIT:-}" ] || fail "PEELRUN_EDIT must name the editor"
    [ -x "${PEELRUN_DUMP:-}" ] || fail "PEELRUN_DUMP must name the level dump program"
    e2e_start_display "$@"
}

cell_x() {
    echo $(($1 * 32 + 16))
}

cell_y() {
    echo $(($1 * 32 + 16))
}

# editor_start FILE, or editor_start --campaign NAME: starts the editor on FILE (or the campaign)
# in the work directory and waits until it answers F10 with a screenshot. The helpers of lib.sh
# that talk to "the game" then talk to it.
editor_start() {
    "$PEELRUN_EDIT" "$@" >game.log 2>&1 &
    GAME_PID=$!
    rm -f editor.tga
    local deadline=$(($(date +%s) + 20))
    until [ -f editor.tga ]; do
        game_running || fail "the editor ended while starting"
        [ "$(date +%s)" -lt "$deadline" ] || fail "the editor's window did not come up"
        xdotool mousemove 400 300 key F10 2>/dev/null || true
        sleep 0.3
    done
}

# editor_shot: editor.tga afresh. The editor writes it through a temporary file, so once it is
# there it is whole.
editor_shot() {
    rm -f editor.tga
    press F10
    wait_until 5 test -f editor.tga || fail "F10 saved no editor.tga"
    [ "$(stat -c %s editor.tga)" -eq "$SCREENSHOT_BYTES" ] || fail "editor.tga is not 800 x 600"
}

# click BUTTON X Y: a press and a release as a person makes them.
click() {
    game_running || fail "the editor is not running (click at $2, $3)"
    xdotool mousemove "$2" "$3"
    sleep 0.1
    xdotool mousedown "$1"
    sleep 0.1
    xdotool mouseup "$1"
    sleep 0.1
}

# drag BUTTON X0 Y0 X1 Y1: pressed at the first point, moved to the second, released there.
drag() {
    game_running || fail "the editor is not running (drag from $2, $3)"
    xdotool mousemove "$2" "$3"
    sleep 0.1
    xdotool mousedown "$1"
    sleep 0.1
    xdotool mousemove "$(((${2} + ${4}) / 2))" "$(((${3} + ${5}) / 2))"
    sleep 0.1
    xdotool mousemove "$4" "$5"
    sleep 0.1
    xdotool mouseup "$1"
    sleep 0.1
}

# pixel_is FILE X Y "R G B": true when the picture has that colour there.
pixel_is() {
    [ "$(probe "$1" pixel "$2" "$3")" = "$4" ]
}

expect_pixel() {
    local seen
    seen=$(probe "$1" pixel "$2" "$3")
    [ "$seen" = "$4" ] || fail "$1: ($2, $3) is ($seen), expected ($4): $5"
}

# expect_cell FILE COLUMN ROW "R G B" WHAT: the centre of a map cell has the colour.
expect_cell() {
    expect_pixel "$1" "$(cell_x "$2")" "$(cell_y "$3")" "$4" "$5 at cell ($2, $3)"
}
