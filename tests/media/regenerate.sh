#!/usr/bin/env bash
# Regenerates every image and sound from the art sources into a temporary directory and fails
# when any differs from the committed file in media/, or when the generator makes a file more or
# less than the game's media set (as medialist prints it). Then checks that a broken source stops
# the generator with the file and line of the fault.
#   regenerate.sh MKMEDIA ART_DIR MEDIA_DIR MEDIALIST
set -euo pipefail
mkmedia=$1
art=$2
media=$3
medialist=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files the game loads, each once: medialist prints "<kind>\t<code>\t<path>" for every load.
if ! "$medialist" >"$work/table"; then
    echo "medialist failed"
    exit 1
fi
expected=""
while IFS=$'\t' read -r kind code path; do
    # A sound's code is its number; a tile's or a sprite's is one character.
    case "$kind:$code" in
        sound:[1-9] | sound:[1-9][0-9] | tile:? | sprite:?) ;;
        *) echo "medialist printed a malformed line: $kind $code $path"; exit 1 ;;
    esac
    [ "${path#media/}" != "$path" ] || { echo "medialist printed a path outside media/: $path"; exit 1; }
    name=${path#media/}
    case " $expected " in
        *" $name "*) ;;
        *) expected="$expected $name" ;;
    esac
done <"$work/table"
[ -n "$expected" ] || { echo "medialist listed no media"; exit 1; }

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
    case " $expected " in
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
