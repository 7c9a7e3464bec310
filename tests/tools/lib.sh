# shellcheck shell=bash
# Shared helpers of the tool tests. Environment, set by ctest: LVLSOLVE and LVLCHECK (the tools),
# PEELRUN_SOURCE (the repository), and SANITIZED=1 in a sanitizer build, whose shadow memory
# takes more address space than any limit here allows.

FAILURES=0

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# A fresh work directory, removed when the script ends.
work_dir() {
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
}

# expect STATUS PATTERN MIB command...
# Runs the command with its address space limited to MIB mebibytes (prlimit --as) and at
# most 60 seconds, and wants exit status STATUS and PATTERN (grep -E) on its standard error, or
# nothing there when PATTERN is empty;
# with status 1, its standard error must be that one line unless ONE_LINE=0 (a search that finds
# nothing also reports its best try).
expect() {
    local status=$1 pattern=$2 limit=$3
    shift 3
    local limited=(prlimit "--as=$((limit * 1024 * 1024))")
    if [ "${SANITIZED:-0}" = 1 ]; then
        limited=()
    fi
    local got=0
    timeout 60 "${limited[@]}" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null || got=$?
    local what="$*"
    if [ "$got" -ne "$status" ]; then
        fail "$what: exit status $got, expected $status; stderr: $(head -c 400 "$WORK/err")"
    elif [ -z "$pattern" ] && [ -s "$WORK/err" ]; then
        fail "$what: stderr: $(head -c 400 "$WORK/err")"
    elif [ -n "$pattern" ] && ! grep -Eq -- "$pattern" "$WORK/err"; then
        fail "$what: stderr lacks /$pattern/: $(head -c 400 "$WORK/err")"
    elif [ -n "$pattern" ] && [ "$status" -eq 1 ] && [ "${ONE_LINE:-1}" = 1 ] &&
        [ "$(wc -l <"$WORK/err")" -ne 1 ]; then
        fail "$what: more than one line on stderr: $(head -c 400 "$WORK/err")"
    fi
}

finish() {
    if [ "$FAILURES" -gt 0 ]; then
        echo "$FAILURES check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
