# shellcheck shell=bash
# Shared helpers of the end-to-end tests, which drive the real game binary in a real window with
# key events and read what it shows. A test script begins with
#
#     source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#     e2e_start_display "$@"    # runs the script again on a private 640 x 480 x 24 Xvfb
#     e2e_setup                 # a work directory with test media; cleanup on exit
#
# then writes its levels (write_level, write_every_level), starts the game (start_game, or
# start_game_in another directory, and start_play for a game from the menu) and talks to it with
# keys (press, hold, key_down, key_up) and pictures (menu_screenshot, play_screenshot, capture,
# wait_screen_text, wait_menu, expect_text, expect_menu, expect_highscores, clock_seconds).
#
# Environment, set by ctest: PEELRUN (the game binary), PEELRUN_SOURCE (the repository),
# PEELRUN_TOOLS (the build's tools/ folder, which holds tgaprobe and medialist).
#
# On a 640 x 480 screen the game's fullscreen window covers the whole screen, so the pointer is
# inside it and xdotool's keys reach it. The game's frames are about 110 ms apart and its keyboard
# has no auto-repeat: a key held during play is a key_down, a pause and a key_up.
#
# Every wait polls with a timeout; every process started here is stopped when the script exits,
# also when a check fails. A failing script keeps its work directory and prints where it is.

# The game's text colours, as tgaprobe takes them. Each script uses the ones it needs.
# shellcheck disable=SC2034
RED="255 0 0"
# shellcheck disable=SC2034
GREEN="0 255 0"
# shellcheck disable=SC2034
WHITE="255 255 255"
# shellcheck disable=SC2034
YELLOW="255 255 0"

# The colours of the test media that `tgaprobe media` writes, for the codes the scripts look for.
# shellcheck disable=SC2034
AIR="60 90 160"
# shellcheck disable=SC2034
GROUND="110 70 30"
# shellcheck disable=SC2034
GROUND_TOP="40 120 40"
# shellcheck disable=SC2034
EXIT="200 200 210"
# shellcheck disable=SC2034
PLAYER="250 140 20"
# shellcheck disable=SC2034
BANANA="230 210 40"
# shellcheck disable=SC2034
BOUNCER="190 30 30"

MENU_ENTRIES=("New Game" "Options" "High Scores" "Exit")

# Size of a 640 x 480 screenshot as the game writes it: an uncompressed 24-bit TGA.
SCREENSHOT_BYTES=$((18 + 640 * 480 * 3))

GAME_PID=""
# The exit status of the game, set by wait_game_exit.
# shellcheck disable=SC2034
GAME_STATUS=""
E2E_DIR=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

ok() {
    echo "ok: $*"
}

# ---------------------------------------------------------------- set-up and clean-up

# The size of the private screen, as with-display takes it. A script whose program wants another
# screen sets this before e2e_start_display.
E2E_SCREEN=640x480x24

# Runs the calling script again under its own Xvfb of E2E_SCREEN (which with-display stops
# afterwards), unless it already runs under one.
e2e_start_display() {
    [ -x "${PEELRUN:-}" ] || fail "PEELRUN must name the game binary"
    [ -n "${PEELRUN_SOURCE:-}" ] || fail "PEELRUN_SOURCE must name the repository"
    [ -x "${PEELRUN_TOOLS:-}/tgaprobe" ] || fail "PEELRUN_TOOLS must hold tgaprobe"
    if [ -z "${E2E_ON_DISPLAY:-}" ]; then
        export E2E_ON_DISPLAY=1
        exec "$PEELRUN_SOURCE/scripts/with-display" --private --size "$E2E_SCREEN" \
            bash "$0" "$@"
    fi
}

# A fresh work directory with a media/ folder of test images and sounds; the game runs in it.
e2e_setup() {
    E2E_DIR=$(mktemp -d /tmp/peelrun-e2e-XXXXXX) || fail "no work directory"
    cd "$E2E_DIR" || fail "cannot enter $E2E_DIR"
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    probe media media || fail "cannot write the test media"
}

e2e_cleanup() {
    local status=$?
    stop_game
    cd / || true
    # A script may have taken the write permission away from a folder of its own.
    chmod -R u+w "$E2E_DIR" 2>/dev/null
    if [ "$status" -eq 0 ]; then
        rm -rf "$E2E_DIR"
    else
        echo "work directory kept: $E2E_DIR" >&2
        [ -f "$E2E_DIR/game.log" ] && grep -v '^ALSA' "$E2E_DIR/game.log" | tail -n 20 >&2
    fi
    exit "$status"
}

# ---------------------------------------------------------------- waiting

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_until() {
    local seconds=$1
    shift
    local deadline=$(($(date +%s%N) + seconds * 1000000000))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

complete_screenshot() {
    [ -f "$1" ] && [ "$(stat -c %s "$1")" -eq "$SCREENSHOT_BYTES" ]
}

# True when the file is complete and has not changed for 0.3 seconds.
settled_screenshot() {
    local before
    complete_screenshot "$1" || return 1
    before=$(stat -c '%s %Y %y' "$1")
    sleep 0.3
    complete_screenshot "$1" && [ "$(stat -c '%s %Y %y' "$1")" = "$before" ]
}

# ---------------------------------------------------------------- levels

# write_level NAME MARKERS ROW...: writes media/NAME.lvl with the given rows at the bottom of the
# map (rows of air above them, as wide as the widest) and media/NAME.inf with the marker set.
write_level() {
    local name=$1 markers=$2
    shift 2
    local width=0 row i content=""
    for row in "$@"; do
        [ ${#row} -gt "$width" ] && width=${#row}
    done
    local air
    air=$(printf '%*s' "$width" '' | tr ' ' 'A')
    for ((i = $#; i < 15; i++)); do
        content+="$air|"
    done
    for row in "$@"; do
        content+="$row|"
    done
    printf '%s' "$content" >"media/$name.lvl"
    printf '%s|' "$markers" >"media/$name.inf"
}

# level_names: the bare names of the game's level files (grass01 ...), one a line, in the order a
# game plays them, from the list that tools/medialist prints. Fails when it lists none.
level_names() {
    local files file
    files=$("$PEELRUN_TOOLS/medialist" --levels) && [ -n "$files" ] || return 1
    for file in $files; do
        basename "$file" .lvl
    done
}

# write_every_level MARKERS ROW...: the same level for every level file of a game.
write_every_level() {
    local names name
    names=$(level_names) || fail "medialist --levels lists no level files"
    for name in $names; do
        write_level "$name" "$@"
    done
}

# write_first_level MARKERS ROW...: the level a game starts with.
write_first_level() {
    local names
    names=$(level_names) || fail "medialist --levels lists no level files"
    write_level "$(head -n 1 <<<"$names")" "$@"
}

# write_later_levels MARKERS ROW...: the same level for every level file after the first.
write_later_levels() {
    local names name
    names=$(level_names) || fail "medialist --levels lists no level files"
    for name in $(tail -n +2 <<<"$names"); do
        write_level "$name" "$@"
    done
}

# ---------------------------------------------------------------- the game process

game_running() {
    [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null
}

# Starts the game in the work directory and waits until its main menu answers: X in the main menu
# saves a screenshot.
start_game() {
    "$PEELRUN" >game.log 2>&1 &
    GAME_PID=$!
    rm -f screenshot.tga
    local deadline=$(($(date +%s) + 20))
    until complete_screenshot screenshot.tga; do
        game_running || fail "the game ended while starting"
        [ "$(date +%s)" -lt "$deadline" ] || fail "the main menu did not come up"
        xdotool mousemove 320 240 key x 2>/dev/null
        sleep 0.3
    done
    wait_until 5 settled_screenshot screenshot.tga || fail "the start-up screenshots went on"
}

# start_game_in DIR [COMMAND...]: starts the game in another working directory, under COMMAND
# when given (setpriv, to run it as another user), and waits until the screen shows the main
# menu. For a game that cannot save its screenshots; the script's own files (game.log, the screen
# captures) stay in the work directory.
start_game_in() {
    local dir=$1
    shift
    (cd "$dir" && exec "$@" "$PEELRUN") >game.log 2>&1 &
    GAME_PID=$!
    wait_until 20 screen_shows_menu 0 || {
        game_running || fail "the game ended while starting in $dir"
        fail "the main menu did not come up in $dir"
    }
}

game_exited() {
    ! game_running
}

# wait_game_exit SECONDS: waits for the game to end and sets GAME_STATUS to its exit status.
wait_game_exit() {
    wait_until "$1" game_exited || return 1
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
}

stop_game() {
    game_running || return 0
    kill "$GAME_PID" 2>/dev/null
    wait_until 3 game_exited || kill -9 "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}

# Chooses "Exit" in the main menu, with "New Game" highlighted, and checks that the game ends with
# status 0. A script that started the game itself sets GAME_PID first.
expect_exit_from_menu() {
    press Down Down Down Return
    wait_game_exit 10 || fail "the game still runs after Exit was chosen"
    [ "$GAME_STATUS" -eq 0 ] || fail "after Exit the status is $GAME_STATUS, expected 0"
    ok "Exit ends the game with status 0"
}

# ---------------------------------------------------------------- keys (xdotool key names)

# press KEY...: one press and release of each key, in order.
press() {
    game_running || fail "the game is not running (keys: $*)"
    xdotool key --delay 40 "$@"
}

key_down() {
    game_running || fail "the game is not running (key: $1)"
    xdotool keydown "$1"
}

key_up() {
    xdotool keyup "$1"
}

# hold KEY SECONDS: holds a key down long enough for the game loop to see it.
hold() {
    key_down "$1"
    sleep "$2"
    key_up "$1"
}

# ---------------------------------------------------------------- pictures

probe() {
    "$PEELRUN_TOOLS/tgaprobe" "$@"
}

# The main menu's screenshot key: screenshot.tga afresh.
menu_screenshot() {
    rm -f screenshot.tga
    press x
    wait_until 5 complete_screenshot screenshot.tga || fail "X in the main menu saved no screenshot"
}

# The game's screenshot key during play. While F10 is down the game saves a screenshot on every
# pass, so the file is nearly always half written: F10 is released as soon as the file appears,
# and then the last one is waited for. The press is tried again a few times, as the game throws
# away the presses that come before its set-up has emptied the keyboard buffer.
play_screenshot() {
    local saved=1
    rm -f screenshot.tga
    for _ in 1 2 3 4 5; do
        key_down F10
        wait_until 1 test -e screenshot.tga
        saved=$?
        key_up F10
        [ "$saved" -eq 0 ] && break
    done
    [ "$saved" -eq 0 ] || fail "F10 during play saved no screenshot"
    wait_until 5 settled_screenshot screenshot.tga || fail "the screenshots did not stop after F10"
}

# capture FILE: what the X screen shows, for the screens that have no screenshot key.
capture() {
    probe grab "$1" || fail "cannot read the X screen"
}

# has_text FILE left|centre X Y "R G B" TEXT: true when the picture shows exactly that text there.
has_text() {
    local file=$1 align=$2 x=$3 y=$4 colour=$5 text=$6
    local colours
    read -r -a colours <<<"$colour"
    [ "$(probe "$file" text "$align" "$x" "$y" "${colours[@]}" "$text")" = "0" ]
}

expect_text() {
    local file=$1 align=$2 x=$3 y=$4 colour=$5 text=$6
    local colours differing
    read -r -a colours <<<"$colour"
    differing=$(probe "$file" text "$align" "$x" "$y" "${colours[@]}" "$text")
    [ "$differing" = "0" ] ||
        fail "$file: \"$text\" in ($colour) at $align ($x, $y): $differing pixels differ"
}

# wait_screen_text SECONDS left|centre X Y "R G B" TEXT: captures the screen until it shows the
# text; the last capture stays in screen.tga.
screen_has_text() {
    capture screen.tga
    has_text screen.tga "$@"
}

wait_screen_text() {
    local seconds=$1
    shift
    wait_until "$seconds" screen_has_text "$@" ||
        fail "the screen did not show \"$5\" in ($4) at $1 ($2, $3)"
}

# expect_menu FILE INDEX: the main menu with entry INDEX highlighted in red, the others green, at
# y 240, 256, 272 and 288, centred on x 320.
expect_menu() {
    local file=$1 highlighted=$2 i colour
    for i in 0 1 2 3; do
        colour=$GREEN
        [ "$i" -eq "$highlighted" ] && colour=$RED
        expect_text "$file" centre 320 $((240 + 16 * i)) "$colour" "${MENU_ENTRIES[$i]}"
    done
}

screen_shows_menu() {
    local highlighted=$1 i colour
    capture screen.tga
    for i in 0 1 2 3; do
        colour=$GREEN
        [ "$i" -eq "$highlighted" ] && colour=$RED
        has_text screen.tga centre 320 $((240 + 16 * i)) "$colour" "${MENU_ENTRIES[$i]}" || return 1
    done
}

# wait_menu INDEX: captures the screen until it shows the main menu with entry INDEX highlighted,
# and once more a little later: a menu that only flashed up on its way to another screen fails.
wait_menu() {
    wait_until 5 screen_shows_menu "$1" || fail "the main menu with entry $1 highlighted did not show"
    sleep 0.3
    screen_shows_menu "$1" || fail "the main menu did not stay on the screen"
}

# A line of the high-score screen: the name, 16 spaces, the score.
highscore_line() {
    printf '%s%16s%d' "$1" "" "$2"
}

highscore_colour() {
    echo "$((255 - 10 * $1)) 0 $((22 * $1))"
}

# expect_highscores FILE "NAME SCORE"...: the lines of the high-score screen from the top, each
# at y 160 + 16 i in its own colour, from red to purple.
expect_highscores() {
    local file=$1 i=0 entry
    shift
    for entry in "$@"; do
        expect_text "$file" centre 320 $((160 + 16 * i)) "$(highscore_colour "$i")" \
            "$(highscore_line "${entry% *}" "${entry##* }")"
        i=$((i + 1))
    done
}

# start_play: chooses the highlighted "New Game" and waits until the game's first frame shows. A
# screenshot taken before then would still show the menu.
start_play() {
    press Return
    wait_screen_text 5 left 16 16 "$YELLOW" "SCORE: "
}

# clock_seconds FILE: the seconds that the head-up display's "TIME LEFT" shows, looked for from
# 2:00 down to 1:30; nothing when it shows none of them.
clock_seconds() {
    local seconds
    for ((seconds = 120; seconds >= 90; seconds--)); do
        if has_text "$1" left 16 32 "$YELLOW" \
            "$(printf 'TIME LEFT: %d:%02d' $((seconds / 60)) $((seconds % 60)))"; then
            echo "$seconds"
            return
        fi
    done
}

# hold_until_score KEY SCORE SECONDS: holds KEY during play until the head-up display shows the
# score, looking with F10 screenshots.
score_shown() {
    play_screenshot
    has_text screenshot.tga left 16 16 "$YELLOW" "SCORE: $1"
}

hold_until_score() {
    local key=$1 score=$2 seconds=$3
    key_down "$key"
    wait_until "$seconds" score_shown "$score"
    local shown=$?
    key_up "$key"
    [ "$shown" -eq 0 ] || fail "the score did not reach $score"
}
