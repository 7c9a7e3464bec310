#!/usr/bin/env bash
# The game started where no X display can be opened: "Failed to initialise allegro" on stdout as
# ever, then one line on stderr that names the likely cause: DISPLAY unset or empty, or the
# display it names not there. Needs no X server.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ -x "${PEELRUN:-}" ] || fail "PEELRUN must name the game binary"
work=$(mktemp -d /tmp/peelrun-no-display-XXXXXX) || fail "no work directory"
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "cannot enter $work"

# A display number that no X server here uses.
absent=":4093"
[ ! -e /tmp/.X11-unix/X4093 ] || fail "an X server runs on $absent"

# DISPLAY as given (unset for "-"), and what the line on stderr must say.
cases=(
    "-|peelrun: no X display: DISPLAY is not set"
    "|peelrun: no X display: DISPLAY is not set"
    "$absent|peelrun: the X display \"$absent\" (DISPLAY) cannot be opened"
)
for case in "${cases[@]}"; do
    display=${case%%|*}
    expected=${case#*|}
    status=0
    if [ "$display" = "-" ]; then
        env -u DISPLAY timeout 20 "$PEELRUN" >stdout.txt 2>stderr.txt || status=$?
    else
        DISPLAY=$display timeout 20 "$PEELRUN" >stdout.txt 2>stderr.txt || status=$?
    fi
    [ "$status" -eq 1 ] || fail "DISPLAY '$display': the exit status is $status, expected 1"
    cmp -s stdout.txt <(printf '%s' "Failed to initialise allegro") ||
        fail "DISPLAY '$display': stdout is $(od -c stdout.txt | head -3)"
    [ "$(wc -l <stderr.txt)" -eq 1 ] || fail "DISPLAY '$display': stderr is not one line: $(cat stderr.txt)"
    case "$(cat stderr.txt)" in
        "$expected"*) ;;
        *) fail "DISPLAY '$display': stderr says $(cat stderr.txt)" ;;
    esac
done
ok "stdout unchanged, and stderr names the missing display"

# Both streams into one file, as on a terminal: the cause stands on a line of its own.
status=0
env -u DISPLAY timeout 20 "$PEELRUN" >both.txt 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "into one file: the exit status is $status, expected 1"
[ "$(head -n 1 both.txt)" = "Failed to initialise allegro" ] || fail "into one file: $(cat both.txt)"
case "$(sed -n 2p both.txt)" in
    "peelrun: no X display: DISPLAY is not set"*) ;;
    *) fail "into one file, the second line is $(sed -n 2p both.txt)" ;;
esac
[ "$(wc -l <both.txt)" -eq 2 ] || fail "into one file: $(cat both.txt)"
ok "into one file, the message and its cause are two lines"
