#!/usr/bin/env bash
# The installed editor, started through its launcher with HOME in a scratch directory on a
# private X server big enough for its 800 x 600 window: it opens a copy of a shipped level given
# by a path relative to where it was started, draws its map with the installed images, and
# Escape ends it with status 0.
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
