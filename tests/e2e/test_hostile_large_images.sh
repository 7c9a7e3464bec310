#!/usr/bin/env bash
# The real game over images that pass their check but are large once decoded: every image of the
# media set is a run-length TGA of 4096 x 4096 pixels in half a megabyte, which would decode to
# 48 MB each. Each alone is past the media store's limit on the pixels of all its images together,
# so the game takes none of them: each is reported on stderr as a file that fails its check is,
# the game plays without them, and Exit ends it with status 0. The game's peak resident memory
# while it plays is printed for the record.
#
# Not set -e: lib.sh's helpers report failure through their status and fail themselves.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup
[ -x "${PEELRUN_HOSTILE:-}" ] || fail "PEELRUN_HOSTILE must name the hostile_media program"

"$PEELRUN_HOSTILE" --large large || fail "hostile_media could not write the large image"
large=(large/*.tga)
[ "${#large[@]}" -eq 1 ] || fail "hostile_media wrote ${#large[@]} large images, expected 1"
images=(media/*.tga)
[ "${#images[@]}" -ge 14 ] || fail "only ${#images[@]} images in the media set"
for image in "${images[@]}"; do
    cp "${large[0]}" "$image" || fail "cannot copy the large image to $image"
done
here=$(pwd -P)

write_every_level S "SAAAAA" "LLLLLL"
start_game
press Return
wait_screen_text 60 left 16 16 "$YELLOW" "SCORE: "
peak=$(awk '/^VmHWM/ { print $2, $3 }' "/proc/$GAME_PID/status")
ok "the game plays over ${#images[@]} images of 4096 x 4096 (peak resident memory $peak)"
hold Escape 0.3
wait_menu 0

# air.tga is loaded twice, once for each of the two codes that show it.
for image in "${images[@]}"; do
    expected=1
    [ "$image" = media/air.tga ] && expected=2
    reported=$(grep -c -F "peelrun: cannot load $image (looked in $here): its 16777216 pixels" game.log)
    [ "$reported" -eq "$expected" ] ||
        fail "$image was refused for its size $reported times, expected $expected"
done
ok "each image was refused for its size, in the line of a file that fails its check"

expect_exit_from_menu
