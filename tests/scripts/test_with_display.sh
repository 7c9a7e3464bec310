#!/usr/bin/env bash
# scripts/with-display leaves nothing running: when it is stopped by TERM, INT or HUP, when it is
# killed outright (as ctest does at a test's timeout), and when its command ends but left a
# process behind. Its command starts a sleeper of its own; the command, the sleeper and the Xvfb
# must all be gone within a few seconds, also when they ignore TERM.
set -euo pipefail
with_display=$(cd "$(dirname "$0")/../.." && pwd)/scripts/with-display
work=$(mktemp -d /tmp/peelrun-with-display-XXXXXX)
marks=()

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# running PID: true while the process runs; a zombie has ended.
running() {
    local stat
    stat=$(ps -o stat= -p "$1") && [ "${stat#Z}" = "$stat" ]
}

# The processes whose command line holds the mark (a zombie's is empty).
marked() {
    pgrep -f -- "$1" || true
}

# wait_for SECONDS COMMAND...: polls every 50 ms until COMMAND succeeds.
wait_for() {
    local deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

nothing_marked() {
    [ -z "$(marked "$1")" ]
}

gone() {
    ! running "$1"
}

# Whatever a failing case left behind is stopped here, by its PID.
cleanup() {
    local mark pid
    for mark in "${marks[@]}"; do
        for pid in $(marked "$mark"); do
            kill -KILL "$pid" 2>/dev/null || true
        done
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The command under with-display: it writes its display name to a file, starts a sleeper marked
# like itself, and waits for it ("ends" instead exits with status 3 at once, leaving the sleeper
# behind; "stubborn" ignores TERM, and so does its sleeper).
# shellcheck disable=SC2016  # the scripts expand their own arguments
command_script() {
    case "$1" in
        waits) echo 'echo "$DISPLAY" >"$1"; (exec -a "$0-sleeper" sleep 3600) & wait' ;;
        stubborn) echo 'trap "" TERM; echo "$DISPLAY" >"$1"; (exec -a "$0-sleeper" sleep 3600) & wait' ;;
        ends) echo 'echo "$DISPLAY" >"$1"; (exec -a "$0-sleeper" sleep 3600) & sleep 0.5; exit 3' ;;
    esac
}

# signal sent to with-display (- for none), the command, with-display's exit status.
cases=(
    "TERM waits 143"
    "INT waits 130"
    "HUP waits 129"
    "KILL waits 137"
    "TERM stubborn 143"
    "KILL stubborn 137"
    "- ends 3"
)

for entry in "${cases[@]}"; do
    read -r signal command expected <<<"$entry"
    name="$signal/$command"
    mark="with-display-test-$$-${signal}-${command}"
    marks+=("$mark")
    ready=$work/$signal-$command.display

    # Job control gives with-display a process group of its own, where INT is not ignored as it
    # is for the background commands of a script.
    set -m
    "$with_display" --private bash -c "$(command_script "$command")" "$mark" "$ready" &
    pid=$!
    set +m
    wait_for 20 test -s "$ready" || fail "$name: the command did not start"
    xvfb=$(pgrep -P "$pid" -x Xvfb) || fail "$name: no Xvfb under with-display"
    [ "$(marked "$mark-sleeper")" ] || fail "$name: the sleeper did not start"

    [ "$signal" = - ] || kill "-$signal" "$pid"
    # Quiet: bash would print a notice of the job that SIGKILL ended.
    wait_for 15 gone "$pid" 2>/dev/null || fail "$name: with-display still runs"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq "$expected" ] || fail "$name: with-display ended with $status, expected $expected"
    wait_for 10 nothing_marked "$mark" ||
        fail "$name: still running: $(ps -o pid=,args= -p "$(marked "$mark" | paste -sd,)")"
    wait_for 10 gone "$xvfb" || fail "$name: Xvfb $xvfb still runs"
    echo "ok: $name: with-display ends with $status; the command, its sleeper and Xvfb are gone"
done
