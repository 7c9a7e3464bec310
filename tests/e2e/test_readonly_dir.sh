#!/usr/bin/env bash
# The real game where "screenshot.tga" cannot be written: X in the menu and F10 in a game save
# nothing, report nothing and change nothing, and the game goes on. Once the file can be written
# again the same key saves it, and "Exit" ends the game with status 0.
#
# Two ways to make the file unwritable:
#   - a working directory without write permission (chmod 555). Root writes there all the same,
#     so when the test runs as root the game runs as the unprivileged user nobody;
#   - a directory named screenshot.tga in a writable working directory.
set -u

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

base=$(mktemp -d /tmp/peelrun-readonly-XXXXXX)
trap 'chmod -R u+w "$base" 2>/dev/null; rm -rf "$base"' EXIT
chmod 755 "$base"

# A working directory with the shipped media and levels, whatever of them exists.
make_work_dir() {
    local dir=$base/$1
    mkdir -p "$dir/media"
    cp -r "$PEELRUN_SOURCE/media/." "$dir/media/" 2>/dev/null
    chmod -R a+rX "$dir"
    echo "$dir"
}

# The state of a directory that a failed screenshot must leave as it was.
listing() {
    (cd "$1" && find . -printf '%p %y %s %m %T@\n' | sort)
}

unprivileged=()
if [ "$(id -u)" -eq 0 ]; then
    unprivileged=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # nobody needs to reach the binary: every directory on its way must be searchable.
    "${unprivileged[@]}" test -x "$PEELRUN" ||
        fail "the user nobody cannot run $PEELRUN; the test needs a world-readable build"
fi

readonly_dir=$(make_work_dir readonly)
chmod 555 "$readonly_dir"
"${unprivileged[@]}" touch "$readonly_dir/probe" 2>/dev/null &&
    fail "the read-only working directory can be written after all"

blocked_dir=$(make_work_dir blocked)
mkdir "$blocked_dir/screenshot.tga"

logs=$base/logs
mkdir -p "$logs"
chmod 777 "$logs"

# Runs one game in a working directory: a name for the messages, the directory, the command that
# makes screenshot.tga writable again, and the command (if any) that the game runs under.
play() {
    local who=$1 dir=$2 unblock=$3 runner=${4:-}
    export who dir unblock runner logs PEELRUN
    "$PEELRUN_SOURCE/scripts/with-display" --private --size 640x480x24 bash -c '
set -u
source "$PEELRUN_SOURCE/tests/e2e/lib.sh"
fail() { echo "FAIL ($who): $*" >&2; exit 1; }
listing() { (cd "$1" && find . -printf "%p %y %s %m %T@\n" | sort); }
# During play the game reads the key-state array, not the keyboard buffer: a key pressed and
# released in one go may come and go between two looks, so keys for a game are held a moment.
hold() { xdotool keydown "$1"; sleep 0.3; xdotool keyup "$1"; }
alive() { kill -0 $game 2>/dev/null || fail "the game ended on its own ($1); stderr: $(tail -5 "$logs/$who.err")"; }
no_screenshot() {
    [ -f "$dir/screenshot.tga" ] && fail "screenshot.tga was written $1"
    [ "$(listing "$dir")" = "$before" ] || fail "the working directory changed $1"
    return 0
}

before=$(listing "$dir")
cd "$dir"
$runner "$PEELRUN" >"$logs/$who.out" 2>"$logs/$who.err" &
game=$!
trap "kill $game 2>/dev/null; wait $game 2>/dev/null" EXIT

sleep 1
alive "start-up"
xdotool key x
sleep 1
alive "after X in the menu"
no_screenshot "by X in the menu"
echo "ok ($who): X in the menu saves nothing, changes nothing, and the menu goes on"

xdotool key Return
sleep 1
alive "after Enter"
hold F10
sleep 1
alive "after F10 in a game"
no_screenshot "by F10 in a game"
hold Escape
sleep 1
alive "after Escape"
echo "ok ($who): F10 in a game saves nothing and the game goes on until Escape"

# The keys did reach the game: with the way open, the same X saves the menu.
eval "$unblock"
for _ in $(seq 1 30); do
    xdotool key x
    sleep 0.3
    [ -f screenshot.tga ] && break
done
[ -f screenshot.tga ] || fail "no screenshot.tga after X once the file can be written"
echo "ok ($who): once the file can be written, X saves it"

GAME_PID=$game
expect_exit_from_menu
'
}

play read-only "$readonly_dir" 'chmod 777 "$dir"' "${unprivileged[*]}" || exit 1
play blocked "$blocked_dir" 'rmdir "$dir/screenshot.tga"' || exit 1
