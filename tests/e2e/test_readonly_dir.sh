#!/usr/bin/env bash
# The real game where "screenshot.tga" cannot be written: X in the menu and F10 in a game save
# nothing and change nothing, and the game goes on. Once the file can be written again the same
# keys save it, and "Exit" ends the game with status 0.
#
# Two ways to make the file unwritable:
#   - a working directory without write permission (chmod 555). Root writes there all the same,
#     so when the test runs as root the game runs as the unprivileged user nobody;
#   - a directory named screenshot.tga in a writable working directory.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

# Player 0 on the ground with no exit: only Escape ends a game.
write_every_level S "SAAAAA" "LLLLLL"
# The game's user must reach the working directories below the work directory.
chmod 755 "$E2E_DIR"

# A working directory for the game with the test media and levels.
make_game_dir() {
    local dir=$E2E_DIR/$1
    mkdir -p "$dir"
    cp -r media "$dir/"
    chmod -R a+rX "$dir"
    echo "$dir"
}

# The state of a directory that a failed screenshot must leave as it was.
listing() {
    (cd "$1" && find . -printf '%p %y %s %m %T@\n' | sort)
}

unchanged() {
    local who=$1 dir=$2 before=$3 when=$4
    [ -e "$dir/screenshot.tga" ] && [ ! -d "$dir/screenshot.tga" ] &&
        fail "$who: screenshot.tga was written $when"
    [ "$(listing "$dir")" = "$before" ] || fail "$who: the working directory changed $when"
}

# The ways back: each makes screenshot.tga in the directory writable again.
open_dir() {
    chmod 777 "$1"
}

remove_blocker() {
    rmdir "$1/screenshot.tga"
}

# play WHO DIR UNBLOCK [COMMAND...]: one game in DIR, run under COMMAND when given; UNBLOCK is one
# of the ways back.
play() {
    local who=$1 dir=$2 unblock=$3
    shift 3
    local before
    before=$(listing "$dir")
    start_game_in "$dir" "$@"

    # The menu moves after X, so the game has read the X before it.
    press x Down
    wait_menu 1
    press Up
    wait_menu 0
    unchanged "$who" "$dir" "$before" "by X in the menu"
    ok "$who: X in the menu saves nothing, changes nothing, and the menu goes on"

    start_play
    hold F10 0.5
    game_running || fail "$who: the game ended after F10"
    hold Escape 0.3
    wait_menu 0
    unchanged "$who" "$dir" "$before" "by F10 in a game"
    ok "$who: F10 in a game saves nothing and the game goes on until Escape"

    # The same keys save once the way is open.
    "$unblock" "$dir" || fail "$who: cannot make screenshot.tga writable"
    cd "$dir" || fail "cannot enter $dir"
    menu_screenshot
    start_play
    play_screenshot
    hold Escape 0.3
    wait_menu 0
    cd "$E2E_DIR" || fail "cannot go back to $E2E_DIR"
    ok "$who: once the file can be written, X and F10 save it"
    expect_exit_from_menu
}

unprivileged=()
if [ "$(id -u)" -eq 0 ]; then
    unprivileged=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # nobody needs to reach the binary: every directory on its way must be searchable.
    "${unprivileged[@]}" test -x "$PEELRUN" ||
        fail "the user nobody cannot run $PEELRUN; the test needs a world-readable build"
fi

readonly_dir=$(make_game_dir readonly)
chmod 555 "$readonly_dir"
"${unprivileged[@]}" touch "$readonly_dir/probe" 2>/dev/null &&
    fail "the read-only working directory can be written after all"
play read-only "$readonly_dir" open_dir "${unprivileged[@]}"

blocked_dir=$(make_game_dir blocked)
mkdir "$blocked_dir/screenshot.tga"
play blocked "$blocked_dir" remove_blocker
