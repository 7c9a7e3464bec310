#!/usr/bin/env bash
# The real game where the first level file or its companion is missing: it says so on stderr, one
# line for each file it could not load and naming the directory it looked in, as it does for an
# image or a sound, and plays on as before: an empty map without the level file, the map without
# its markers without the companion. Each game ends on Escape, and Exit with status 0.
#
# Not set -e: lib.sh's helpers report failure through their status and fail themselves.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup
here=$(pwd -P)

write_every_level SB "AAAAAA" "ASBAAA" "LLLLLL"
rm media/grass01.lvl media/grass01.inf

# lines FILE: how many times the game said it could not load media/FILE.
lines() {
    grep -c -F -x "peelrun: cannot load media/$1 (looked in $here): no such file" game.log
}

start_game
[ "$(lines grass01.lvl)" -eq 0 ] || fail "the level file was reported before a game began"
start_play
play_screenshot
[ "$(probe screenshot.tga pixel 100 200)" = "0 0 0" ] || fail "the missing level file drew a map"
hold Escape 0.3
wait_menu 0
[ "$(lines grass01.lvl)" -eq 1 ] ||
    fail "the missing level file was said $(lines grass01.lvl) times"
[ "$(lines grass01.inf)" -eq 1 ] || fail "the missing companion was said $(lines grass01.inf) times"
ok "without the first level file and its companion: one line for each, and an empty map"

# The level file is back, its companion is not: the map is drawn, and only the companion is said.
write_level grass01 SB "AAAAAA" "ASBAAA" "LLLLLL"
rm media/grass01.inf
start_play
play_screenshot
[ "$(probe screenshot.tga pixel 100 200)" = "$AIR" ] ||
    fail "the level without its companion is not drawn"
hold Escape 0.3
wait_menu 0
[ "$(lines grass01.lvl)" -eq 1 ] || fail "the level file was said again when it was there"
[ "$(lines grass01.inf)" -eq 2 ] ||
    fail "the missing companion was said $(lines grass01.inf) times in two games"
ok "without the first companion: one more line for it, and the map of the level"

expect_exit_from_menu
