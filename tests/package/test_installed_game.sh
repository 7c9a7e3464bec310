#!/usr/bin/env bash
# The game and its data installed by `cmake --install` into a scratch prefix, played through the
# launcher from somewhere else (play_installed.sh).
#   test_installed_game.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "/tmp/peelrun prefix XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
editor=()
[ -x "$prefix/games/peelrun-edit" ] && editor=("$prefix/games/peelrun-edit")
bash "$(dirname "$0")/play_installed.sh" "$prefix/games/peelrun" \
    "$prefix/share/games/peelrun/media" "${editor[@]}"
