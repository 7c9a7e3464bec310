#!/usr/bin/env bash
# Plays the installed game as a player would: the launcher is started from a directory that is
# not the source tree, with HOME in a scratch directory, on a private 640 x 480 X server. The
# main menu shows, a game starts and draws the first level from the installed data, F10 writes
# the screenshot into the player's directory (and nowhere else), and Exit ends with status 0.
#   play_installed.sh LAUNCHER MEDIA_DIR
# Environment: PEELRUN_SOURCE (the repository, for the test helpers), PEELRUN_TOOLS (tgaprobe).
set -euo pipefail
launcher=$1
installed_media=$2
# shellcheck source=tests/package/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
installed_setup "$launcher" 640x480x24 "$@"

mkdir -p "$SCRATCH/elsewhere"
players_dir=$HOME/.local/share/peelrun
cd "$SCRATCH/elsewhere" || fail "cannot enter $SCRATCH/elsewhere"

"$launcher" >"$SCRATCH/game.log" 2>&1 &
GAME_PID=$!
wait_until 20 screen_shows_menu 0 || fail "the main menu did not show ($(tail -3 "$SCRATCH/game.log"))"
ok "the installed game shows its main menu"
[ "$(readlink "$players_dir/media")" = "$installed_media" ] ||
    fail "$players_dir/media does not link to $installed_media"

cd "$players_dir" || fail "no player's directory $players_dir"
start_play
play_screenshot
# The first level's tiles fill the screen: a level drawn without its images would be black.
black=$(probe screenshot.tga count 0 0 0 0 0 640 480)
[ "$black" -lt 3072 ] || fail "the first level is not drawn: $black of 307200 pixels are black"
[ -n "$(clock_seconds screenshot.tga)" ] || fail "the head-up display shows no clock near 2:00"
ok "a game starts and draws the first level ($black black pixels)"
[ ! -e "$SCRATCH/elsewhere/screenshot.tga" ] || fail "the screenshot went to the starting directory"
[ ! -e "$installed_media/../screenshot.tga" ] && [ ! -e "$installed_media/screenshot.tga" ] ||
    fail "the screenshot went into the installed data"
ok "F10 wrote $players_dir/screenshot.tga"

press Escape
wait_menu 0
expect_exit_from_menu

