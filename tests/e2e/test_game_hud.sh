#!/usr/bin/env bash
# A game started from the main menu: its frames show the level and the head-up display, F10 saves
# a screenshot of play, Escape ends the game and the main menu comes back as it was.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

# Player 0 starts on the ground at the left; there is no exit, so only Escape ends the game.
write_every_level S "SAAAAA" "LLLLLL"
start_game
start_play

play_screenshot
expect_text screenshot.tga left 16 16 "$YELLOW" "SCORE: 0"
# Within the first minute of the level's two.
expect_text screenshot.tga left 16 32 "$YELLOW" "TIME LEFT: 1:"
expect_text screenshot.tga left 64 64 "$YELLOW" "x 0"
ok "score, time and banana count drawn in yellow"

# The colours of tgaprobe's test media: the banana icon, the player at the start and the air.
[ "$(probe screenshot.tga pixel 32 64)" = "$BANANA" ] || fail "no banana icon at (32, 64)"
[ "$(probe screenshot.tga pixel 16 432)" = "$PLAYER" ] || fail "no player at (16, 432)"
[ "$(probe screenshot.tga pixel 100 200)" = "$AIR" ] || fail "no air tile at (100, 200)"
[ "$(probe screenshot.tga count 110 70 30 0 448 192 480)" -eq $((192 * 32)) ] ||
    fail "the ground row is not drawn"
ok "the level is drawn under the display"

# The clock runs at the pace of the 10 ms ticks: what it shows goes down with the time that
# passes between two screenshots, give or take the second that the display drops.
before=$(clock_seconds screenshot.tga)
[ -n "$before" ] || fail "the time left is not between 1:30 and 2:00"
started=$(date +%s%N)
sleep 3
play_screenshot
after=$(clock_seconds screenshot.tga)
[ -n "$after" ] || fail "the time left is not between 1:30 and 2:00 after 3 seconds"
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
shown_ms=$(((before - after) * 1000))
if [ "$shown_ms" -lt $((elapsed_ms - 1600)) ] || [ "$shown_ms" -gt $((elapsed_ms + 1600)) ]; then
    fail "the clock went down by $((before - after)) s in $elapsed_ms ms"
fi
ok "the clock goes down by $((before - after)) s in $elapsed_ms ms"

hold Escape 0.3
menu_screenshot
expect_menu screenshot.tga 0
ok "Escape ends the game; New Game is still highlighted"

press Down Down Down Return
wait_game_exit 10 || fail "Exit did not end the game"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
