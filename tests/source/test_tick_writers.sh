#!/usr/bin/env bash
# Nothing in src/ or tools/ but the timer callback ticker writes the global ticks: the game reads
# its time from it, and the solver, the tools and the benchmarks play on clocks of their own.
# tick_writers is tried first on small sources of every way to write ticks, and of reads that
# look like writes, so that a clean tree means something.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=${1:-$(cd "$here/../.." && pwd)}
checker=$here/tick_writers
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# One case a line: whether the checker must report it, then the code (\n ends a line of it).
cases=$(
    cat <<'CASES'
write|    ticks = ticks + FRAME_TICKS;
write|    ticks += FRAME_TICKS;
write|    ticks-=1;
write|    ++ticks;
write|    ticks++;
write|    --ticks;
write|    step_frame(level, words, ticks);
write|    return step_frame(level, inputs,\n                      ticks);
write|    snapshot.restore(level_, ticks);
write|    volatile int &clock = ticks;
write|    int *p = (int *)&ticks;
write|    poke(&ticks);
read|    if (ticks == last + 1) {
read|    const int now = ticks;
read|    last = ticks % 256;
read|    Level level{Clock(ticks)};
read|    const volatile int *counter_ = &ticks;
read|    bool both = ready && ticks > 5;
read|    last_ticks = 3;
read|    FRAME_TICKS = 11;
read|    // ticks = 0 where a comment says so
read|    say("ticks = 0");
read|    LOCK_VARIABLE(ticks);
read|volatile int ticks = 0;
CASES
)
n=0
while IFS='|' read -r kind line; do
    n=$((n + 1))
    dir=$scratch/case$n
    mkdir -p "$dir"
    printf 'void f()\n{\n%b\n}\n' "$line" >"$dir/f.cpp"
    if out=$("$checker" "$dir"); then
        [ "$kind" = read ] || fail "not reported as a write: $line"
    else
        [ "$kind" = write ] || fail "reported as a write: $line ($out)"
        case "$out" in
        "$dir/f.cpp:"[34]": "*) ;;
        *) fail "the report does not name the file and line: $out" ;;
        esac
    fi
done <<<"$cases"

# The one writer allowed, and only inside its own body.
mkdir -p "$scratch/ticker"
printf 'volatile int ticks = 0;\n\nvoid ticker()\n{\n    ticks = ticks + 1;\n}\n' \
    >"$scratch/ticker/helper.cpp"
"$checker" "$scratch/ticker" >/dev/null || fail "the write in ticker() is reported"
printf 'void after()\n{\n    ticks = 0;\n}\n' >>"$scratch/ticker/helper.cpp"
out=$("$checker" "$scratch/ticker") && fail "a write after ticker() is not reported"
[ "$out" = "$scratch/ticker/helper.cpp:9: ticks = 0;" ] || fail "unexpected report: $out"
echo "ok: tick_writers tells $n kinds of line apart, and keeps to the body of ticker()"

out=$("$checker" "$root/src" "$root/tools") || fail "ticks is written outside ticker():
$out"
echo "ok: in src/ and tools/ only ticker() writes ticks"
