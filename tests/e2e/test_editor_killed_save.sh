#!/usr/bin/env bash
# A save of a large level killed with SIGKILL at several moments. Each time, the level and its
# companion on disk are a pair that loads as the old level or as the new one, and lvlcheck
# accepts it; the next save removes the temporary files that the killed ones left.
#
# The edit drops the level's banana and adds a ufo, so that the companion lists a marker more and
# a marker less: a save that renamed the level beside the old companion would leave a ufo that is
# not listed.
set -euo pipefail
# shellcheck source=tests/edit/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../edit/e2e_helpers.sh"
editor_start_display "$@"
e2e_setup

WIDTH=2000000
# put FILE COLUMN ROW CODE: writes one cell of a level file in place.
put() {
    printf '%s' "$4" | dd of="$1" bs=1 seek=$(($3 * (WIDTH + 1) + $2)) conv=notrunc status=none
}

"$PEELRUN_SOURCE/scripts/huge-level" old.lvl "$WIDTH"
put old.lvl 3 12 B
printf 'S1B|' >old.inf
cp old.lvl new.lvl
put new.lvl 3 12 A
put new.lvl 5 12 2
printf 'S12|' >new.inf
printf 'S1B2|' >both.inf
"$PEELRUN_TOOLS/lvlcheck" old.lvl >/dev/null || fail "the old level is not one lvlcheck accepts"

# Which pair the disk holds: old, both (the companion renamed first), new-both (the level renamed
# too) or new; anything else fails.
pair_on_disk() {
    local level companion
    if cmp -s media/big.lvl old.lvl; then level=old; elif cmp -s media/big.lvl new.lvl; then
        level=new
    else
        fail "media/big.lvl is neither the old level nor the new one"
    fi
    companion=$(cat media/big.inf)
    case "$level $companion" in
    "old S1B|") echo old ;;
    "old S1B2|") echo both ;;
    "new S1B2|") echo new-both ;;
    "new S12|") echo new ;;
    *) fail "the $level level beside a companion of \"$companion\"" ;;
    esac
}

edit_and_save() {
    editor_start media/big.lvl
    click 3 "$(cell_x 3)" "$(cell_y 12)"
    press 2
    click 1 "$(cell_x 5)" "$(cell_y 12)"
    editor_shot
    expect_text editor.tga left 8 "$FILE_LINE" "$WHITE" "media/big.lvl (modified)"
    press ctrl+s
}

# reached MOMENT: true once the save has got that far, as the disk shows it (with the shell's own
# tests, so that each look is quick).
reached() {
    local companion=""
    case "$1" in
    start) return 0 ;;
    temporary) compgen -G 'media/big.tmp-*.lvl' >/dev/null ;;
    companion) read -r companion <media/big.inf && [ "$companion" != "S1B|" ] ;;
    level) ! [ media/big.lvl -ef before.lvl ] ;;
    late) sleep 1 ;;
    esac
}

# Each try kills the editor as soon as its save has reached a moment: at once, while the
# temporary files are written, once the companion is renamed, once the level is, and later.
seen=()
for moment in start temporary temporary companion level late; do
    rm -f before.lvl
    cp old.lvl media/big.lvl
    cp old.inf media/big.inf
    ln media/big.lvl before.lvl
    edit_and_save
    deadline=$(($(date +%s) + 10))
    until reached "$moment" || [ "$(date +%s)" -ge "$deadline" ]; do :; done
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
    state=$(pair_on_disk)
    check=$("$PEELRUN_TOOLS/lvlcheck" media/big.lvl 2>&1) || fail "killed at $moment: $check"
    seen+=("$moment:$state")
done
ok "a save killed at ${#seen[@]} moments left a pair lvlcheck accepts each time: ${seen[*]}"

# Whatever the kills left behind goes with the next save.
for i in 1 2; do
    printf 'half a level' >"media/big.tmp-999999$i-0.lvl"
done
cp old.lvl media/big.lvl
cp old.inf media/big.inf
edit_and_save
wait_screen_text 30 left 8 "$MESSAGE_LINE" "$EDITOR_GOOD" "saved media/big.lvl and its companion"
[ "$(pair_on_disk)" = new ] || fail "the complete save left the pair $(pair_on_disk)"
leftovers=$(find media -name 'big.tmp-*')
[ -z "$leftovers" ] || fail "temporary files stay after the next save: $leftovers"
press Escape
wait_game_exit 10 || fail "Escape did not end the editor"
ok "the next save writes the new pair and removes the temporary files left behind"
