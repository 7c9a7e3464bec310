#!/usr/bin/env bash
# The real game over hostile media, in one run of it: a game for each hostile image that
# hostile_media makes, as media/ground.tga (a tile) and as media/player.tga (a sprite), with a
# hostile sound as media/jump.wav beside it, over a copy of the shipped media. Every game shows
# its head-up display and ends on Escape, each of the three files is reported on stderr with the
# working directory, the menu comes back every time, and Exit ends the game with status 0.
#
# Not set -e: lib.sh's helpers report failure through their status and fail themselves.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup
[ -x "${PEELRUN_HOSTILE:-}" ] || fail "PEELRUN_HOSTILE must name the hostile_media program"

cp "$PEELRUN_SOURCE"/media/*.tga "$PEELRUN_SOURCE"/media/*.wav media/ ||
    fail "cannot copy the shipped media"
"$PEELRUN_HOSTILE" --hostile hostile || fail "hostile_media could not write the files"
images=(hostile/*.tga)
sounds=(hostile/*.wav)
if [ "${#images[@]}" -le 10 ] || [ "${#sounds[@]}" -le 10 ]; then
    fail "too few hostile files"
fi
here=$(pwd -P)

# reports FILE: how many times the game said it could not load media/FILE, looking here.
reports() {
    grep -c -F "peelrun: cannot load media/$1 (looked in $here): " game.log
}

write_every_level S "SAAAAA" "LLLLLL"
start_game
for i in "${!images[@]}"; do
    image=${images[$i]}
    sound=${sounds[$((i % ${#sounds[@]}))]}
    cp "$image" media/ground.tga
    cp "$image" media/player.tga
    cp "$sound" media/jump.wav
    start_play
    hold Escape 0.3
    wait_menu 0
    for file in ground.tga player.tga jump.wav; do
        [ "$(reports "$file")" -eq $((i + 1)) ] ||
            fail "after $image and $sound: media/$file reported $(reports "$file") times in $((i + 1)) games"
    done
done
ok "${#images[@]} games over hostile images as tile and sprite and hostile sounds, each reported"

expect_exit_from_menu
