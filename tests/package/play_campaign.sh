#!/usr/bin/env bash
# Plays a campaign through an installed launcher as a player would, from a directory that is not
# the source tree, with HOME in a scratch directory, on a private 640 x 480 X server: when given,
# the archive is installed first with --install; then `LAUNCHER --campaign NAME` shows the main
# menu, a game starts and draws the campaign's first level, and F10 writes the screenshot into the
# campaign's own directory, ~/.local/share/peelrun/play/NAME, and nowhere else. Exit ends with
# status 0.
#   play_campaign.sh LAUNCHER NAME [ARCHIVE]
# The first level must be drawn from its images: by default, fewer than 1 % of the pixels black;
# with EXPECT_COLOUR="R G B" and EXPECT_PIXELS=N, at least N pixels of that colour.
# Environment: PEELRUN_SOURCE (the repository, for the test helpers), PEELRUN_TOOLS (tgaprobe).
set -euo pipefail
launcher=$1
name=$2
archive=${3:-}
# shellcheck source=tests/package/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
installed_setup "$launcher" 640x480x24 "$@"

mkdir -p "$SCRATCH/elsewhere"
cd "$SCRATCH/elsewhere" || fail "cannot enter $SCRATCH/elsewhere"
if [ -n "$archive" ]; then
    "$launcher" --install "$archive" >"$SCRATCH/install.log" 2>&1 ||
        fail "--install $archive: $(cat "$SCRATCH/install.log")"
    ok "$(cat "$SCRATCH/install.log")"
fi
play_dir=$HOME/.local/share/peelrun/play/$name

"$launcher" --campaign "$name" >"$SCRATCH/game.log" 2>&1 &
GAME_PID=$!
wait_until 20 screen_shows_menu 0 ||
    fail "the main menu did not show ($(grep -v ALSA "$SCRATCH/game.log" | tail -3))"
ok "--campaign $name shows the main menu"
[ -L "$play_dir/media/grass01.lvl" ] || fail "$play_dir/media holds no link to the first level"

cd "$play_dir" || fail "no directory $play_dir"
start_play
play_screenshot
if [ -n "${EXPECT_COLOUR:-}" ]; then
    read -r -a colour <<<"$EXPECT_COLOUR"
    seen=$(probe screenshot.tga count "${colour[@]}" 0 0 640 480)
    [ "$seen" -ge "$EXPECT_PIXELS" ] ||
        fail "the first level is not the campaign's: $seen pixels of ($EXPECT_COLOUR), expected $EXPECT_PIXELS"
    ok "the game plays the campaign's first level with its images: $seen pixels of ($EXPECT_COLOUR)"
else
    black=$(probe screenshot.tga count 0 0 0 0 0 640 480)
    [ "$black" -lt 3072 ] || fail "the first level is not drawn: $black of 307200 pixels are black"
    ok "a game starts and draws the first level ($black black pixels)"
fi
[ -n "$(clock_seconds screenshot.tga)" ] || fail "the head-up display shows no clock near 2:00"
[ ! -e "$SCRATCH/elsewhere/screenshot.tga" ] && [ ! -e "$HOME/.local/share/peelrun/screenshot.tga" ] ||
    fail "a screenshot went elsewhere than $play_dir"
ok "F10 wrote $play_dir/screenshot.tga"

press Escape
wait_menu 0
expect_exit_from_menu
