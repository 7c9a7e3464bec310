#!/usr/bin/env bash
# Hostile recordings and levels: the tools give a clear error and exit 1, within a memory limit
# and without blocking, instead of running out of memory, dying of an exception or waiting on a
# FIFO. The hostile files are made here.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
work_dir
cd "$PEELRUN_SOURCE"
LEVEL=media/grass01.lvl
REC=tests/recordings/grass01.rec

# Recordings: 3,000 lines of a million frames each (24 GB of frames if read whole), and one line
# of 20 MB without a line break.
awk 'BEGIN { for (i = 0; i < 3000; i++) print "1000000 -" }' >"$WORK/long.rec"
head -c 20000000 /dev/zero | tr '\0' 'R' >"$WORK/endless.rec"
for command in "trace $LEVEL" "slack $LEVEL"; do
    # shellcheck disable=SC2086
    expect 1 "long.rec: line 2: the recording runs past 1000000 frames$" 512 \
        "$LVLSOLVE" $command "$WORK/long.rec"
    # shellcheck disable=SC2086
    expect 1 "endless.rec: line 1: longer than 4096 characters$" 512 \
        "$LVLSOLVE" $command "$WORK/endless.rec"
done
expect 1 "line 2: the recording runs past 1000000 frames$" 512 \
    "$LVLSOLVE" solve "$LEVEL" --prefix "$WORK/long.rec"

# A level of 50 MiB with a bouncer every 64 cells: the search ends at its memory cap.
"$PEELRUN_SOURCE/scripts/huge-level" "$WORK/huge.lvl"
ONE_LINE=0 expect 1 "no run found within the search: it reached its memory cap of 64 MiB" 768 \
    "$LVLSOLVE" solve "$WORK/huge.lvl" --memory 64

# A beam of a hundred million positions on a shipped level: the search ends at its cap too.
ONE_LINE=0 expect 1 "no run found within the search: it reached its memory cap of 64 MiB" 512 \
    "$LVLSOLVE" solve "$LEVEL" --beam 100000000 --per-cell 100000000 --per-position 100000000 \
    --memory 64

# 200 MB of NUL bytes: one endless row of junk.
truncate -s 200M "$WORK/zeros.lvl"
expect 1 "^lvlsolve: no exit to aim for$" 1024 "$LVLSOLVE" solve "$WORK/zeros.lvl"
expect 1 "" 256 "$LVLCHECK" "$WORK/zeros.lvl"
if ! tail -n 1 "$WORK/out" | grep -Eq "zeros.lvl: [0-9]+ more problems are not listed$"; then
    fail "lvlcheck on 200 MB of junk: $(tail -n 1 "$WORK/out")"
fi

# Sparse files of 1.5 GiB without a '|', as a level and as a companion: the reader keeps one row
# of the longest kind, or the first mebibyte of the marker set, and nothing more.
truncate -s 1536M "$WORK/sparse.lvl" "$WORK/plain.inf"
printf 'S|' >"$WORK/sparse.inf"
cp "$LEVEL" "$WORK/plain.lvl"
printf '2 -\n' >"$WORK/two.rec"
expect 1 "" 300 "$LVLCHECK" "$WORK/sparse.lvl"
if ! tail -n 1 "$WORK/out" | grep -Eq "sparse.lvl: [0-9]+ more problems are not listed$"; then
    fail "lvlcheck on a level of 1.5 GiB: $(tail -n 1 "$WORK/out")"
fi
expect 1 "" 300 "$LVLCHECK" "$WORK/plain.lvl"
if [ "$(head -n 1 "$WORK/out")" != "$WORK/plain.inf: the marker set is 1610612736 bytes long; only its first 1048576 are checked, and kept by the editor" ]; then
    fail "lvlcheck on a companion of 1.5 GiB: $(head -n 1 "$WORK/out")"
fi
expect 1 "^lvlsolve: no exit to aim for$" 300 "$LVLSOLVE" solve "$WORK/sparse.lvl"
# Two frames without keys do not finish the level: status 1, and nothing on stderr.
expect 1 "" 300 "$LVLSOLVE" trace "$WORK/plain.lvl" "$WORK/two.rec"
rm "$WORK/sparse.lvl" "$WORK/plain.inf"

# A swarm: fifteen rows of a million bouncers each, a hundred and fifty times what the game makes.
for _ in $(seq 15); do
    head -c 1000000 /dev/zero | tr '\0' '1'
    printf '|'
done >"$WORK/swarm.lvl"
printf 'S1|' >"$WORK/swarm.inf"
expect 1 "" 300 "$LVLCHECK" "$WORK/swarm.lvl"
if ! grep -qxF "$WORK/swarm.lvl:1:100001: the map holds 15000000 enemies and bananas; the game makes the first 100000, and from this cell on each marker only leaves its tile" "$WORK/out"; then
    fail "lvlcheck on a swarm: $(head -c 400 "$WORK/out")"
fi

# Paths that are no regular file: a FIFO nobody writes to would block a plain open.
mkfifo "$WORK/fifo"
mkdir "$WORK/folder"
for path in "$WORK/fifo" "$WORK/folder" /dev/zero; do
    for command in show "trace" "solve" "slack"; do
        args=("$path")
        if [ "$command" = trace ] || [ "$command" = slack ]; then
            args+=("$REC")
        fi
        expect 1 "^lvlsolve: cannot read $path$" 512 "$LVLSOLVE" "$command" "${args[@]}"
    done
    expect 1 "^lvlsolve: cannot read $path$" 512 "$LVLSOLVE" trace "$LEVEL" "$path"
    expect 1 "^lvlsolve: cannot read $path$" 512 "$LVLSOLVE" slack "$LEVEL" "$path"
    expect 1 "^lvlsolve: cannot read $path$" 512 "$LVLSOLVE" solve "$LEVEL" --prefix "$path"
    expect 1 "" 512 "$LVLCHECK" "$path"
    if [ "$(cat "$WORK/out")" != "$path: cannot read the file" ]; then
        fail "lvlcheck $path: $(cat "$WORK/out")"
    fi
done

finish
