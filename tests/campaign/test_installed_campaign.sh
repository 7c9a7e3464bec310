#!/usr/bin/env bash
# End to end: the game installed with `make install PREFIX=...` into a scratch prefix, from a
# build tree of its own, and a campaign of this test's own, one level with an image of its own,
# packed and installed by the installed launcher and played in the real game
# (tests/package/play_campaign.sh): the screen shows the level's ground in the image's colour,
# which neither the shipped levels nor the shipped images have.
# Environment: PEELRUN_SOURCE (the repository), PEELRUN_TOOLS (the build's tools/, for tgaprobe).
set -euo pipefail
scratch=$(mktemp -d /tmp/peelrun-installed-campaign-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

# The make that ran ctest, if any, passes its flags and variables down through the environment
# (make test CMAKE_FLAGS=...): this make is a separate one, building the game as a player would.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u CMAKE_FLAGS -u DESTDIR -u CAMPAIGN \
    make -C "$PEELRUN_SOURCE" install BUILD="$scratch/build" PREFIX="$prefix" JOBS=4 \
    >"$scratch/make.log" 2>&1 || {
    tail -20 "$scratch/make.log"
    echo "FAIL: make install PREFIX=$prefix"
    exit 1
}
launcher=$prefix/games/peelrun
[ -x "$launcher" ] && [ -x "$prefix/lib/games/peelrun/peelrun" ] || {
    echo "FAIL: make install put no launcher or game into $prefix"
    exit 1
}
echo "ok: make install PREFIX=$prefix"

# The campaign: the ground tile in a colour of its own, and a first level whose top ten rows are
# ground, with the start and the exit in an open row near the bottom.
campaign=$scratch/swamp
mkdir -p "$campaign"
printf 'title: Deep Swamp\nauthor: The test\n' >"$campaign/campaign.txt"
python3 - "$campaign/ground.tga" <<'PY'
import struct, sys
# An uncompressed 24-bit TGA of 32 x 32 pixels, rows from the bottom, each pixel blue, green, red.
header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 32, 32, 24, 0)
with open(sys.argv[1], "wb") as f:
    f.write(header + bytes([160, 40, 200]) * 32 * 32)
PY
{
    for _ in 1 2 3 4 5 6 7 8 9 10; do printf 'LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL|'; done
    printf 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|'
    printf 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|'
    printf 'AASAAAAAAAAAAAAAAAAAAAAAAAAAEA|'
    printf 'TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT|'
    printf 'LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL|'
} >"$campaign/grass01.lvl"
printf 'S|' >"$campaign/grass01.inf"
(cd "$scratch" && "$launcher" --pack ./swamp swamp.tar.gz) || {
    echo "FAIL: the installed launcher could not pack the campaign"
    exit 1
}

# Ten rows of ground fill at least 640 x 300 pixels of the screen, the head-up display aside.
EXPECT_COLOUR="200 40 160" EXPECT_PIXELS=$((640 * 300)) \
    bash "$PEELRUN_SOURCE/tests/package/play_campaign.sh" "$launcher" swamp "$scratch/swamp.tar.gz"
