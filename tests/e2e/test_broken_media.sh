#!/usr/bin/env bash
# The real game over a damaged media/ directory, and over one that holds only the levels. The
# files are those of the game's own media table, as tools/medialist prints it; each is written
# whole or damaged in one of the ways below: missing, cut short in its pixels or samples, cut
# short in its header, empty, text under the file's name, another format's signature. The game
# still opens on the menu, saves a screenshot on X, plays a game (Enter) with F10 screenshots
# until Escape, comes back to the same menu and leaves with status 0 through "Exit".
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

# The files before damage: tgaprobe writes every file of the media table, small and whole.
"$PEELRUN_TOOLS/tgaprobe" media whole >/dev/null || fail "tgaprobe could not write whole media"

# whole PATH: the file of that name, as tgaprobe wrote it.
whole() {
    cat "whole/$(basename "$1")"
}

# The damages, taken in turn over the files of each sort; "whole" leaves some files sound.
IMAGE_DAMAGES=(whole cut_body text whole cut_header missing empty other_format)
SOUND_DAMAGES=(whole empty cut_body missing text)

# write_damaged KIND PATH DAMAGE
write_damaged() {
    local kind=$1 path=$2
    case "$3" in
        whole) whole "$path" >"$path" ;;
        missing) rm -f "$path" ;;
        empty) : >"$path" ;;
        text) echo "this is not a $kind" >"$path" ;;
        other_format) echo "GIF89a" >"$path" ;;
        cut_header) whole "$path" | head -c 7 >"$path" ;;
        # A WAV header with 4 of its 1100 samples, or the first hundred pixels of a TGA.
        cut_body)
            local bytes=318
            [ "$kind" = sound ] && bytes=48
            whole "$path" | head -c "$bytes" >"$path"
            ;;
    esac
}

# The media table, one load a line in load order: kind, code, path. A path loaded twice is
# written once, at its first load.
medialist=$("$PEELRUN_TOOLS/medialist") || fail "medialist failed"
[ -n "$medialist" ] || fail "medialist printed no media"
declare -A written=()
images=0
sounds=0
rm -rf media
mkdir media
while IFS=$'\t' read -r kind code path; do
    [ -n "${path:-}" ] || fail "medialist line without a path: $kind $code"
    [ -z "${written[$path]:-}" ] || continue
    written[$path]=1
    case "$kind" in
        sound)
            damage=${SOUND_DAMAGES[$((sounds % ${#SOUND_DAMAGES[@]}))]}
            sounds=$((sounds + 1))
            ;;
        tile | sprite)
            damage=${IMAGE_DAMAGES[$((images % ${#IMAGE_DAMAGES[@]}))]}
            images=$((images + 1))
            ;;
        *) fail "medialist names an unknown kind: $kind" ;;
    esac
    echo "$path: $damage"
    write_damaged "$kind" "$path" "$damage"
done <<<"$medialist"
if [ "$images" -lt ${#IMAGE_DAMAGES[@]} ] || [ "$sounds" -lt ${#SOUND_DAMAGES[@]} ]; then
    fail "too few media files ($images images, $sounds sounds) for every kind of damage"
fi

# Four small levels: a start, bananas and each enemy kind on the ground, the fish in the water.
write_every_level SB1234 \
    "ASABBAAAAAAAAA1AAAAAA2AAAAA3AAAAAAAAAAAE" \
    "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTVVVV4VVTTT"

# clock_below SECONDS: an F10 screenshot of play shows less time left than that.
clock_below() {
    local seconds
    play_screenshot
    seconds=$(clock_seconds screenshot.tga)
    [ -n "$seconds" ] && [ "$seconds" -lt "$1" ]
}

# play_over WHAT: the game from start to "Exit" over the media/ folder as it stands.
play_over() {
    local what=$1
    start_game
    mv screenshot.tga menu.tga
    ok "$what: the menu is up and X saves a screenshot"

    start_play
    play_screenshot
    cmp -s menu.tga screenshot.tga && fail "$what: after Enter the screen still shows the menu"
    # The game plays on: the clock goes down.
    local started
    started=$(clock_seconds screenshot.tga)
    [ -n "$started" ] || fail "$what: the head-up display shows no time left"
    wait_until 5 clock_below "$started" || fail "$what: the clock stays at $started seconds"
    ok "$what: Enter starts a game that plays on, F10 saves it"

    hold Escape 0.3
    menu_screenshot
    cmp -s menu.tga screenshot.tga || fail "$what: after Escape the screen is not the menu of before"
    ok "$what: Escape ends the game and the menu comes back"
    expect_exit_from_menu
}

play_over "damaged media"

# Only the levels are left.
find media -type f ! -name '*.lvl' ! -name '*.inf' -delete
play_over "no images or sounds"
