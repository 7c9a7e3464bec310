#!/usr/bin/env bash
# The real game where level and media paths name no regular files: a FIFO as the first level
# file, then a FIFO as its companion file, with a FIFO as media/ground.tga, a directory as
# media/jump.wav and a link to /dev/zero as media/player.tga. Opening a FIFO used to wait for a
# writer for ever, Escape included. Now each game plays over what it could read and ends on
# Escape, the media paths are reported as no regular files, and Exit ends the game with status 0.
#
# Not set -e: lib.sh's helpers report failure through their status and fail themselves.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup
here=$(pwd -P)

write_every_level S "SAAAAA" "LLLLLL"
rm -f media/grass01.lvl media/ground.tga media/player.tga media/jump.wav
mkfifo media/grass01.lvl media/ground.tga
mkdir media/jump.wav
ln -s /dev/zero media/player.tga

start_game
start_play
play_screenshot
[ "$(probe screenshot.tga pixel 100 200)" = "0 0 0" ] || fail "the FIFO level file drew a map"
hold Escape 0.3
wait_menu 0
ok "a FIFO as the first level file: the game plays an empty map and ends on Escape"

rm media/grass01.lvl media/grass01.inf
write_level grass01 S "SAAAAA" "LLLLLL"
rm media/grass01.inf
mkfifo media/grass01.inf
start_play
# The map is read: its air is drawn (the colour of tgaprobe's test media), where the empty map of
# the first game showed nothing.
play_screenshot
[ "$(probe screenshot.tga pixel 100 200)" = "$AIR" ] ||
    fail "the level under the FIFO companion is not drawn"
hold Escape 0.3
wait_menu 0
ok "a FIFO as the companion file: the level plays without markers and ends on Escape"

for file in ground.tga player.tga jump.wav; do
    count=$(grep -c -F "peelrun: cannot load media/$file (looked in $here): not a regular file" \
        game.log)
    [ "$count" -eq 2 ] || fail "media/$file was reported $count times in two games"
done
ok "the FIFO, the device and the directory among the media are reported as no regular files"

expect_exit_from_menu
