#!/usr/bin/env bash
# The real game where screenshot.tga is a symbolic link: to a file of someone's, and dangling.
# X in the menu and F10 during play replace the link with the screenshot, a regular file, and
# the file the link pointed to stays as it was; no temporary file is left behind.
#
# Not set -e: lib.sh's helpers report failure through their status and fail themselves.
set -uo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start_display "$@"
e2e_setup

mkdir elsewhere
printf 'a file the game must not touch\n' >elsewhere/precious
cp elsewhere/precious precious.copy

# True once screenshot.tga is a complete screenshot in a regular file of its own.
regular_screenshot() {
    [ ! -L screenshot.tga ] && complete_screenshot screenshot.tga
}

# The link in place, KEY (x or F10) pressed until the screenshot replaces it.
shoot_over_link() {
    local key=$1 target=$2 replaced=1
    rm -f screenshot.tga
    ln -s "$target" screenshot.tga
    for _ in 1 2 3 4 5; do
        if [ "$key" = F10 ]; then
            key_down F10
            wait_until 1 regular_screenshot
            replaced=$?
            key_up F10
        else
            press x
            wait_until 1 regular_screenshot
            replaced=$?
        fi
        [ "$replaced" -eq 0 ] && break
    done
    [ "$replaced" -eq 0 ] || fail "$key did not replace the link to $target with a screenshot"
    wait_until 5 settled_screenshot screenshot.tga || fail "the screenshots after $key did not stop"
    cmp -s elsewhere/precious precious.copy || fail "$key wrote through the link to $target"
    [ -z "$(find . -maxdepth 1 -name 'screenshot?*.tga')" ] ||
        fail "$key left a temporary file: $(find . -maxdepth 1 -name 'screenshot?*.tga')"
}

write_every_level S "SAAAAA" "LLLLLL"
start_game
shoot_over_link x elsewhere/precious
expect_menu screenshot.tga 0
ok "X in the menu replaces a link to another file and leaves that file alone"

shoot_over_link x elsewhere/gone
[ ! -e elsewhere/gone ] || fail "X created the file a dangling link pointed to"
ok "X in the menu replaces a dangling link and creates nothing where it pointed"

start_play
shoot_over_link F10 "$PWD/elsewhere/precious"
expect_text screenshot.tga left 16 16 "$YELLOW" "SCORE: 0"
ok "F10 during play replaces a link to another file and leaves that file alone"

hold Escape 0.3
wait_menu 0
expect_exit_from_menu
