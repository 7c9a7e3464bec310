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

export PEELRUN=$editor
if [ -z "${E2E_ON_DISPLAY:-}" ]; then
    export E2E_ON_DISPLAY=1
    exec "$PEELRUN_SOURCE/scripts/with-display" --private --size 1024x768x24 bash "$0" "$@"
fi
# The helpers of the end-to-end tests are written for scripts without set -e.
set +e
# shellcheck source=../e2e/lib.sh
source "$PEELRUN_SOURCE/tests/e2e/lib.sh"

scratch=$(mktemp -d /tmp/peelrun-edit-installed-XXXXXX) || fail "no scratch directory"
trap 'stop_game; rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
unset XDG_DATA_HOME
mkdir -p "$HOME/levels"
cp "$installed_media/grass01.lvl" "$installed_media/grass01.inf" "$HOME/levels/"
chmod u+w "$HOME/levels"/*
cd "$HOME/levels" || fail "cannot enter $HOME/levels"

# The map fills the top 800 x 480 pixels of the window with the level's tiles; a map drawn
# without the images would be black.
map_drawn() {
    probe grab "$scratch/screen.tga" &&
        [ "$(probe "$scratch/screen.tga" count 0 0 0 0 0 800 480)" -lt 19200 ]
}

"$editor" grass01.lvl >"$scratch/editor.log" 2>&1 &
GAME_PID=$!
wait_until 20 map_drawn ||
    fail "the editor did not draw the level's map ($(grep -v ALSA "$scratch/editor.log" | tail -3))"
[ "$(readlink "$HOME/.local/share/peelrun/media")" = "$installed_media" ] ||
    fail "the editor's directory has no media link to $installed_media"
ok "the installed editor opens a level and draws its map with the installed images"
press Escape
wait_game_exit 10 || fail "the editor still runs after Escape"
[ "$GAME_STATUS" -eq 0 ] || fail "the editor ended with status $GAME_STATUS"
ok "Escape ends the editor with status 0"
