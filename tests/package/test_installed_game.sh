#!/usr/bin/env bash
# The game and its data installed by `cmake --install` into a scratch prefix, played through the
# launcher from somewhere else (play_installed.sh), and the editor, when it is built, through its
# own (edit_installed.sh).
#   test_installed_game.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "/tmp/peelrun prefix XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
media=$prefix/share/games/peelrun/media
here=$(dirname "$0")
bash "$here/play_installed.sh" "$prefix/games/peelrun" "$media"
if [ -x "$prefix/games/peelrun-edit" ]; then
    bash "$here/edit_installed.sh" "$prefix/games/peelrun-edit" "$media"
fi
