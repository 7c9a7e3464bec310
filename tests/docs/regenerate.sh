#!/usr/bin/env bash
# playgif makes the same bytes on every run, and docs/play.gif is what it makes from grass01's
# recording today.
#   regenerate.sh PLAYGIF SOURCE_DIR
set -euo pipefail
playgif=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source_dir"
for run in first second; do
    "$playgif" media/grass01.lvl tests/recordings/grass01.rec "$work/$run.gif"
done
cmp "$work/first.gif" "$work/second.gif" || { echo "FAIL: two runs differ"; exit 1; }
echo "ok: two runs give the same $(stat -c %s "$work/first.gif") bytes"
cmp -s "$work/first.gif" docs/play.gif ||
    { echo "FAIL: docs/play.gif is not what playgif makes now: run 'make docs' and commit it"; exit 1; }
echo "ok: docs/play.gif is up to date"
