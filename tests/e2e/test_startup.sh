#!/usr/bin/env bash
# Start-up of the real game: without an X display it reports and exits 1; with one it opens on
# the main menu, saves a 640 x 480 screenshot on X, and "Exit" ends it with status 0.
set -u

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d /tmp/peelrun-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT

# No display: the library cannot start.
(cd "$work" && env -u DISPLAY timeout 20 "$PEELRUN" >"$work/stdout" 2>/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "without a display the exit status is $status, expected 1"
# Compare the bytes, so that a line end would show.
cmp -s "$work/stdout" <(printf '%s' "Failed to initialise allegro") ||
    fail "without a display stdout is $(od -c "$work/stdout" | head -3)"
echo "ok: no display, status 1 and the message without a line end"

# With a display of the game's size the fullscreen window covers it and has the pointer, so
# xdotool's keys reach the game.
export PEELRUN work
"$PEELRUN_SOURCE/scripts/with-display" --private --size 640x480x24 bash -c '
set -u
source "$PEELRUN_SOURCE/tests/e2e/lib.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
"$PEELRUN" >game.out 2>game.err &
game=$!
trap "kill $game 2>/dev/null; wait $game 2>/dev/null" EXIT

sleep 1
kill -0 $game 2>/dev/null || fail "the game ended on its own"
xdotool key x
for _ in $(seq 1 50); do
    [ -s screenshot.tga ] && break
    sleep 0.1
done
[ -s screenshot.tga ] || fail "no screenshot.tga after X in the menu"
# Give the writer a moment to finish, then read the width and height of the TGA header.
sleep 0.2
read -r w0 w1 h0 h1 < <(od -An -tu1 -j12 -N4 screenshot.tga)
width=$((w0 + 256 * w1))
height=$((h0 + 256 * h1))
[ "$width" -eq 640 ] && [ "$height" -eq 480 ] || fail "screenshot is $width x $height, expected 640 x 480"
echo "ok: screenshot.tga is 640 x 480"

GAME_PID=$game
expect_exit_from_menu
'
