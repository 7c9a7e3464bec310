#!/usr/bin/env bash
# The committed icons in dist/icons are exactly what dist/make-icons draws from media/, byte for
# byte, and a second run draws the same bytes again.
#   icons_regenerate.sh MKMEDIA SOURCE_DIR
set -euo pipefail
mkmedia=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for run in first second; do
    "$source_dir/dist/make-icons" "$mkmedia" "$source_dir/media" "$work/$run"
done
for size in 32 64 128; do
    icon=peelrun-$size.png
    if ! cmp -s "$work/first/$icon" "$work/second/$icon"; then
        echo "FAIL: two runs draw $icon differently"
        status=1
    elif ! cmp -s "$work/first/$icon" "$source_dir/dist/icons/$icon"; then
        echo "FAIL: dist/icons/$icon differs from what media/ makes: run 'make docs' and commit it"
        status=1
    else
        echo "ok: $icon ($(identify -format '%w x %h' "$work/first/$icon"))"
    fi
done
exit $status
