#!/usr/bin/env bash
# The level editor started where no X display can be opened: one line on stderr that names the
# likely cause, and status 1. Needs no X server.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ -x "${PEELRUN_EDIT:-}" ] || fail "PEELRUN_EDIT must name the editor"
work=$(mktemp -d /tmp/peelrun-edit-no-display-XXXXXX) || fail "no work directory"
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "cannot enter $work"

absent=":4094"
[ ! -e /tmp/.X11-unix/X4094 ] || fail "an X server runs on $absent"

status=0
env -u DISPLAY timeout 20 "$PEELRUN_EDIT" level.lvl >stdout.txt 2>stderr.txt || status=$?
[ "$status" -eq 1 ] || fail "without DISPLAY the exit status is $status, expected 1"
[ ! -s stdout.txt ] || fail "without DISPLAY stdout has $(cat stdout.txt)"
[ "$(cat stderr.txt)" = "peelrun-edit: cannot start Allegro: no X display: DISPLAY is not set (start it from a desktop session, or set DISPLAY, e.g. DISPLAY=:0)" ] ||
    fail "without DISPLAY stderr says $(cat stderr.txt)"
ok "without DISPLAY the editor says that DISPLAY is not set"

status=0
DISPLAY=$absent timeout 20 "$PEELRUN_EDIT" level.lvl >stdout.txt 2>stderr.txt || status=$?
[ "$status" -eq 1 ] || fail "with DISPLAY=$absent the exit status is $status, expected 1"
[ "$(cat stderr.txt)" = "peelrun-edit: cannot start Allegro: the X display \"$absent\" (DISPLAY) cannot be opened: is its X server running, and may this user use it?" ] ||
    fail "with DISPLAY=$absent stderr says $(cat stderr.txt)"
ok "with DISPLAY naming no server the editor names that display"
