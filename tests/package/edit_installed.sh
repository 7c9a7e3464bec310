#!/usr/bin/env bash
# The installed editor, started through its launcher with HOME in a scratch directory on a
# private X server big enough for its 800 x 600 window: it opens a copy of a shipped level given
# by a path relative to where it was started, draws its map with the installed images, and
# Escape ends it with status 0. With --campaign NAME it saves into the player's campaign folder,
# and F8 plays the campaign through the installed launcher.
#   edit_installed.sh EDITOR_LAUNCHER MEDIA_DIR
# Environment: PEELRUN_SOURCE (the repository, for the test helpers), PEELRUN_TOOLS (tgaprobe).
set -euo pipefail
editor=$1
installed_media=$2
# shellcheck source=tests/package/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
installed_setup "$editor" 1024x768x24 "$@"

mkdir -p "$HOME/levels"
cp "$installed_media/grass01.lvl" "$installed_media/grass01.inf" "$HOME/levels/"
chmod u+w "$HOME/levels"/*
cd "$HOME/levels" || fail "cannot enter $HOME/levels"

# The map fills the top 800 x 480 pixels of the window with the level's tiles; a map drawn
# without the images would be black.
map_drawn() {
    probe grab "$SCRATCH/screen.tga" &&
        [ "$(probe "$SCRATCH/screen.tga" count 0 0 0 0 0 800 480)" -lt 19200 ]
}

"$editor" grass01.lvl >"$SCRATCH/editor.log" 2>&1 &
GAME_PID=$!
wait_until 20 map_drawn ||
    fail "the editor did not draw the level's map ($(grep -v ALSA "$SCRATCH/editor.log" | tail -3))"
[ "$(readlink "$HOME/.local/share/peelrun/media")" = "$installed_media" ] ||
    fail "the editor's directory has no media link to $installed_media"
ok "the installed editor opens a level and draws its map with the installed images"
press Escape
wait_game_exit 10 || fail "the editor still runs after Escape"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
ok "Escape ends the editor with status 0"

# ---------------------------------------------------------------- the campaign mode

campaign=$HOME/.local/share/peelrun/campaigns/mine
"$editor" --campaign mine >"$SCRATCH/editor.log" 2>&1 &
GAME_PID=$!
wait_until 20 map_drawn ||
    fail "the editor did not draw the campaign's level ($(grep -v ALSA "$SCRATCH/editor.log" | tail -3))"
xdotool mousemove 400 300
sleep 0.2
press ctrl+s
wait_until 5 test -f "$campaign/grass01.lvl" ||
    fail "Ctrl+S saved nothing into $campaign ($(grep -v ALSA "$SCRATCH/editor.log" | tail -3))"
cmp -s "$campaign/grass01.lvl" "$installed_media/grass01.lvl" ||
    fail "the campaign's first level is not the installed one it started as"
grep -qx "title: mine" "$campaign/campaign.txt" || fail "no campaign.txt titled mine in $campaign"
ok "--campaign mine saves the level into $campaign"

# F8 plays the campaign through the installed launcher: X in the game's menu writes the screen
# into the campaign's own directory.
shot=$HOME/.local/share/peelrun/play/mine/screenshot.tga
press F8
wait_until 20 bash -c "xdotool key x; sleep 0.3; test -s '$shot'" ||
    fail "F8 started no game on the campaign ($(grep -v ALSA "$SCRATCH/editor.log" | tail -3))"
ok "F8 plays the campaign through the installed launcher"
press Down Down Down Return
sleep 1
xdotool mousemove 400 300
game_running || fail "the editor ended with the game"
press Escape
wait_game_exit 10 || fail "the editor still runs after Escape"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
ok "when the game ends, the editor goes on, and Escape ends it"
