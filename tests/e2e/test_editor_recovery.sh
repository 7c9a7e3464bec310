#!/usr/bin/env bash
# The editor stopped with unsaved changes, by a signal or by the loss of its X server: it writes a
# recovery copy beside the level, says where on one line and ends with 128 plus the signal's
# number (1 for the X server). The next open of the level offers the copy: R takes the work
# back, D discards it. A level that cannot be read is not opened at all.
set -euo pipefail
# shellcheck source=tests/edit/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../edit/e2e_helpers.sh"
editor_start_display "$@"
e2e_setup

QUESTION="Unsaved work of this level was kept in media/keep.recover.lvl."

# stopped_line: the editor's line on stderr (ALSA may say more).
stopped_line() {
    grep '^peelrun-edit: ' game.log || true
}

# The level's row 5 as the game's loader reads it.
row5() {
    "$PEELRUN_DUMP" "$1" | grep '^row 5 '
}

# ---------------------------------------------------------------- a level that cannot be read

mkdir media/folder.lvl
status=0
"$PEELRUN_EDIT" media/folder.lvl 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "a level that is a directory: status $status"
[ "$(grep -c . err.txt)" -eq 1 ] || fail "a level that is a directory: $(cat err.txt)"
grep -qx 'peelrun-edit: cannot read media/folder.lvl: it is a directory' err.txt ||
    fail "a level that is a directory: $(cat err.txt)"
ok "a level that cannot be read ends the editor with status 1 and the reason"

# ---------------------------------------------------------------- SIGTERM with unsaved changes

write_level keep S "SAAAAAAAAE" "LLLLLLLLLL"
cp media/keep.lvl saved.lvl
editor_start media/keep.lvl
press l
click 1 "$(cell_x 3)" "$(cell_y 5)"
editor_shot
expect_cell editor.tga 3 5 "$GROUND" "the cell just painted"
kill -TERM "$GAME_PID"
wait_game_exit 10 || fail "the editor still runs 10 s after SIGTERM"
[ "$GAME_STATUS" -eq 143 ] || fail "after SIGTERM the status is $GAME_STATUS, expected 143"
[ "$(stopped_line)" = \
    "peelrun-edit: stopped by SIGTERM; the unsaved level is kept in media/keep.recover.lvl" ] ||
    fail "after SIGTERM stderr says: $(stopped_line)"
cmp -s media/keep.lvl saved.lvl || fail "SIGTERM changed the level file itself"
[ "$(row5 media/keep.recover.lvl)" = "row 5 AAALAAAAAA" ] ||
    fail "the recovery copy's row 5: $(row5 media/keep.recover.lvl)"
"$PEELRUN_TOOLS/lvlcheck" media/keep.recover.lvl >/dev/null ||
    fail "lvlcheck: $("$PEELRUN_TOOLS/lvlcheck" media/keep.recover.lvl)"
ok "SIGTERM with unsaved changes: status 143, one line, and the copy holds the painted cell"

# ---------------------------------------------------------------- the next open offers it

editor_start media/keep.lvl
editor_shot
expect_text editor.tga centre 400 216 "$YELLOW" "$QUESTION"
# Other keys wait for an answer.
press Escape l
editor_shot
expect_text editor.tga centre 400 216 "$YELLOW" "$QUESTION"
press r
editor_shot
has_text editor.tga centre 400 216 "$YELLOW" "$QUESTION" && fail "R left the question up"
expect_cell editor.tga 3 5 "$GROUND" "the recovered cell"
expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/keep.lvl (modified)"
press ctrl+s
editor_shot
[ "$(row5 media/keep.lvl)" = "row 5 AAALAAAAAA" ] || fail "the save: $(row5 media/keep.lvl)"
if [ -e media/keep.recover.lvl ] || [ -e media/keep.recover.inf ]; then
    fail "the recovery copy stays after the level is saved"
fi
press Escape
wait_game_exit 10 || fail "Escape did not end the editor"
ok "the next open offers the copy; R takes the work back, and saving removes the copy"

# ---------------------------------------------------------------- other signals, D discards

for run in "HUP 1 unsaved" "INT 2 unsaved" "QUIT 3 saved"; do
    read -r signal number changes <<<"$run"
    cp saved.lvl media/keep.lvl
    # With nothing unsaved the copy of the run before stays, and the editor opens asking.
    [ "$changes" = unsaved ] && rm -f media/keep.recover.lvl media/keep.recover.inf
    editor_start media/keep.lvl
    if [ "$changes" = unsaved ]; then
        click 1 "$(cell_x 6)" "$(cell_y 5)"
        editor_shot
    fi
    kill "-$signal" "$GAME_PID"
    wait_game_exit 10 || fail "the editor still runs 10 s after SIG$signal"
    [ "$GAME_STATUS" -eq $((128 + number)) ] ||
        fail "after SIG$signal the status is $GAME_STATUS, expected $((128 + number))"
    if [ "$changes" = unsaved ]; then
        expected="peelrun-edit: stopped by SIG$signal; the unsaved level is kept in media/keep.recover.lvl"
    else
        expected="peelrun-edit: stopped by SIG$signal, with nothing unsaved"
    fi
    [ "$(stopped_line)" = "$expected" ] || fail "after SIG$signal stderr says: $(stopped_line)"
done
[ "$(row5 media/keep.recover.lvl)" = "row 5 AAAAAATAAA" ] ||
    fail "the copy after SIGINT: $(row5 media/keep.recover.lvl)"
editor_start media/keep.lvl
press d
editor_shot
expect_cell editor.tga 6 5 "$AIR" "the level as saved"
[ ! -e media/keep.recover.lvl ] || fail "D left the recovery copy"
press Escape
wait_game_exit 10 || fail "Escape did not end the editor"
ok "SIGHUP and SIGINT keep the work as SIGTERM does, SIGQUIT with nothing unsaved writes none; D discards"

# ---------------------------------------------------------------- the X server goes away

fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$fifo_dir/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'status=$?; kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$fifo_dir"; (exit "$status"); e2e_cleanup' EXIT
display=""
read -r -t 20 display <"$fifo_dir/display" || true
[ -n "$display" ] || fail "could not start a second Xvfb"
# The level dump needs a display of its own: the first one.
first_display=$DISPLAY
export DISPLAY=":$display"
cp saved.lvl media/keep.lvl
editor_start media/keep.lvl
press l
click 1 "$(cell_x 8)" "$(cell_y 5)"
editor_shot
kill -TERM "$xvfb_pid"
wait_game_exit 10 || fail "the editor still runs 10 s after its X server went away"
[ "$GAME_STATUS" -eq 1 ] || fail "after the X server went away the status is $GAME_STATUS"
stopped_line | grep -qx "peelrun-edit: lost the connection to the X server :$display, ending; the unsaved level is kept in media/keep.recover.lvl" ||
    fail "after the X server went away stderr says: $(stopped_line)"
export DISPLAY=$first_display
[ "$(row5 media/keep.recover.lvl)" = "row 5 AAAAAAAALA" ] ||
    fail "the copy after the X server went away: $(row5 media/keep.recover.lvl)"
ok "a lost X server: status 1, the game's message, and the copy holds the painted cell"
