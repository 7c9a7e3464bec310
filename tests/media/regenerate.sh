#!/usr/bin/env bash
# Regenerates every image and sound from the art sources into a temporary directory and fails
# when any differs from the committed file in media/, or when the generator makes a file more or
# less than the game's media set. Then checks that a broken source stops the generator with
# the file and line of the fault.
#   regenerate.sh MKMEDIA ART_DIR MEDIA_DIR
set -u
mkmedia=$1
art=$2
media=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files the game loads.
expected="ground.tga grnd_top.tga air.tga water.tga wtr_top.tga end.tga vorlain.tga
player.tga banana.tga ban_grnd.tga bouncer.tga ufo.tga plant.tga fish.tga
banana.wav splash.wav death.wav banana_p.wav jump.wav h_score.wav"

status=0
if ! "$mkmedia" "$art" "$work/out" >"$work/log" 2>&1; then
    echo "mkmedia failed:"
    cat "$work/log"
    exit 1
fi
for name in $expected; do
    if [ ! -f "$work/out/$name" ]; then
        echo "not generated: $name"
        status=1
    elif [ ! -f "$media/$name" ]; then
        echo "not committed: media/$name"
        status=1
    elif ! cmp -s "$work/out/$name" "$media/$name"; then
        echo "media/$name differs from what art/ makes: run 'make media' and commit the result"
        status=1
    fi
done
for path in "$work/out"/*; do
    name=$(basename "$path")
    case " $(echo $expected) " in
        *" $name "*) ;;
        *) echo "generated a file the game does not load: $name"; status=1 ;;
    esac
done

# A sprite with a row one pixel short must stop the generator and name the file and the line.
cp -r "$art" "$work/broken"
printf 'palette\n. transparent\nk ink\n\npixels\n.k.\nk.\n' >"$work/broken/sprites/broken.txt"
if "$mkmedia" "$work/broken" "$work/broken_out" >"$work/log" 2>&1; then
    echo "mkmedia accepted a sprite with a short row"
    status=1
elif ! grep -q "sprites/broken.txt: line 7: row is 2 pixels wide, the first is 3" "$work/log"; then
    echo "mkmedia's message does not name the file, line and fault:"
    cat "$work/log"
    status=1
fi
exit $status
