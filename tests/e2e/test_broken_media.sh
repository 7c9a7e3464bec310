#!/usr/bin/env bash
# The real game over a damaged media/ directory: images and sounds missing, a TGA cut short in its
# pixels, one cut short in its header, a text file named .tga, an empty WAV and one that is only a
# header. It still opens on the menu, saves a screenshot on X, plays a game (Enter) until Escape,
# comes back to the same menu and leaves with status 0 through "Exit".
set -u

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d /tmp/peelrun-broken-media-XXXXXX)
trap 'rm -rf "$work"' EXIT
media=$work/media
mkdir -p "$media"

# An uncompressed 24-bit TGA, rows from the top, every pixel the same: width, height, one byte of
# each of blue, green and red.
tga() {
    local w=$1 h=$2 pixel=$3
    printf '\0\0\2\0\0\0\0\0\0\0\0\0'
    printf "\\x$(printf %02x $((w % 256)))\\x$(printf %02x $((w / 256)))"
    printf "\\x$(printf %02x $((h % 256)))\\x$(printf %02x $((h / 256)))"
    printf '\x18\x20'
    printf "$pixel%.0s" $(seq 1 $((w * h)))
}

# An 8-bit mono PCM WAV of a tenth of a second of silence.
wav() {
    printf 'RIFF\x70\x04\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2b\0\0\x11\x2b\0\0\x01\0\x08\0'
    printf 'data\x4c\x04\0\0'
    head -c 1100 /dev/zero | tr '\0' '\200'
}

# Sound and image files as the game loads them; a few of each are damaged or missing.
tga 32 32 '\x30\x90\x30' >"$media/ground.tga"
tga 32 32 '\xf0\xa0\x60' | head -c 1000 >"$media/grnd_top.tga"        # pixels cut short
echo "this is not an image" >"$media/air.tga"                       # text under a .tga name
tga 32 32 '\xc0\x40\x00' >"$media/water.tga"
tga 32 32 '\xd0\x70\x00' >"$media/wtr_top.tga"
tga 32 32 '\xff\xff\xff' | head -c 7 >"$media/end.tga"               # header cut short
# vorlain.tga is missing.
tga 20 20 '\x00\x80\xff' >"$media/player.tga"
tga 20 20 '\x00\xe0\xff' | head -c 300 >"$media/banana.tga"          # a sprite cut short
echo "GIF89a" >"$media/ban_grnd.tga"
tga 20 20 '\x00\x00\xc0' >"$media/bouncer.tga"
# ufo.tga and plant.tga are missing.
: >"$media/fish.tga"                                                 # an empty image
wav >"$media/banana.wav"
: >"$media/splash.wav"                                               # an empty sound
wav | head -c 44 >"$media/death.wav"                                 # a header, no samples
# banana_p.wav is missing.
echo "not a sound" >"$media/jump.wav"
wav >"$media/h_score.wav"

# Four small valid levels of our own: a start, bananas and each enemy kind on the ground.
air=$(printf '%40s' '' | tr ' ' A)
for name in grass01 grass02 grass03 congrats; do
    {
        for _ in $(seq 1 12); do printf '%s|' "$air"; done
        printf '%s|' "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        printf '%s|' "ASABBAAAAAAAAA1AAAAAA2AAAAA3AAAAAAAAAAAE"
        printf '%s|' "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTVVVV4VVTTT"
    } >"$media/$name.lvl"
    printf 'SB1234|' >"$media/$name.inf"
done

export PEELRUN work
"$PEELRUN_SOURCE/scripts/with-display" --private --size 640x480x24 bash -c '
set -u
source "$PEELRUN_SOURCE/tests/e2e/lib.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
"$PEELRUN" >game.out 2>game.err &
game=$!
trap "kill $game 2>/dev/null; wait $game 2>/dev/null" EXIT

# During play the game reads the key-state array, not the keyboard buffer: a key pressed and
# released in one go may come and go between two looks, so keys for a game are held a moment.
hold() { xdotool keydown "$1"; sleep 0.3; xdotool keyup "$1"; }
alive() { kill -0 $game 2>/dev/null || fail "the game ended on its own ($1); stderr: $(tail -5 game.err)"; }

# Presses X in the menu or holds F10 in a game until a new screenshot.tga is complete, and
# keeps it under the given name.
shoot() {
    local key=$1 name=$2
    rm -f screenshot.tga
    for _ in $(seq 1 30); do
        if [ "$key" = F10 ]; then hold F10; else xdotool key "$key"; fi
        for _ in $(seq 1 10); do
            [ "$(stat -c %s screenshot.tga 2>/dev/null || echo 0)" -ge 921618 ] && break 2
            sleep 0.1
        done
    done
    [ -s screenshot.tga ] || fail "no screenshot.tga after $key"
    sleep 0.2
    read -r w0 w1 h0 h1 < <(od -An -tu1 -j12 -N4 screenshot.tga)
    [ $((w0 + 256 * w1)) -eq 640 ] && [ $((h0 + 256 * h1)) -eq 480 ] ||
        fail "the screenshot after $key is not 640 x 480"
    mv screenshot.tga "$name"
}

sleep 1
alive "start-up"
shoot x menu.tga
echo "ok: the menu is up and X saves a 640 x 480 screenshot"

xdotool key Return
sleep 1
alive "after Enter"
shoot F10 game.tga
cmp -s menu.tga game.tga && fail "after Enter the screen still shows the menu"
echo "ok: Enter starts a game over the broken media, F10 saves it"

sleep 1
alive "during play"
hold Escape
sleep 1
alive "after Escape"
shoot x back.tga
cmp -s menu.tga back.tga || fail "after Escape the screen is not the menu of before"
echo "ok: Escape ends the game and the menu comes back"

GAME_PID=$game
expect_exit_from_menu
'
