#!/usr/bin/env bash
# The launchers, installed by `cmake --install` into a scratch prefix with spaces in it, and run
# with stand-ins for the game and the editor that report where they run and what they were given:
# the player's directory from HOME or XDG_DATA_HOME, the media/ link made, repaired or left alone,
# the program's status passed on, and one clear line and status 1 when there is no directory to
# run in. peelrun (src/launcher) starts the game with no arguments and takes none it does not
# know; peelrun-edit (dist/peelrun.in) passes its arguments on, relative ones made to mean the
# same files. The installed peelrun finds the game and the data from where it is: staged under
# DESTDIR or moved elsewhere, it runs what stands beside it.
#   test_launcher.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d "/tmp/peelrun launcher XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

ok() {
    echo "ok: $*"
}

prefix="$scratch/pre fix/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null
media=$prefix/share/games/peelrun/media
[ -f "$media/grass01.lvl" ] || fail "the levels are not installed under $media"

# stand_in PREFIX PROGRAM: the program replaced by one that writes its working directory, its
# arguments and what media/ is to report, then ends with status 3.
report="$scratch/report"
stand_in() {
    cat >"$1/lib/games/peelrun/$2" <<STUB
#!/usr/bin/env bash
{ pwd; [ \$# -eq 0 ] || printf '%s\n' "\$@"; readlink media || echo "not a link"; } >"$report"
exit 3
STUB
    chmod +x "$1/lib/games/peelrun/$2"
}
stand_in "$prefix" peelrun
stand_in "$prefix" peelrun-edit

# The editor's launcher is given arguments to pass on; the game's launcher none. run reads them.
# shellcheck disable=SC2034
ARGS_peelrun=()
# shellcheck disable=SC2034
ARGS_peelrun_edit=(level.lvl /abs/x.lvl --help)

# run ENV... : runs $name from $scratch/caller with a clean environment plus ENV; sets status
# and err.
mkdir -p "$scratch/caller"
run() {
    local -n args="ARGS_${name//-/_}"
    rm -f "$report"
    set +e
    (cd "$scratch/caller" && env -i PATH="$PATH" "$@" "$prefix/games/$name" "${args[@]}" \
        >"$scratch/out" 2>"$scratch/err")
    status=$?
    set -e
    err=$(cat "$scratch/err")
}

expect_ran_in() {
    local dir=$1 what="$name: $2"
    [ "$status" -eq 3 ] || fail "$what: status $status, expected the program's 3 ($err)"
    [ -f "$report" ] || { fail "$what: the program did not run"; return; }
    mapfile -t lines <"$report"
    [ "${lines[0]}" = "$dir" ] || fail "$what: ran in '${lines[0]}', expected '$dir'"
    if [ "$name" = peelrun ]; then
        [ "${#lines[@]}" -eq 2 ] || fail "$what: the game was given arguments: ${lines[*]:1}"
    else
        [ "${lines[1]}" = "$scratch/caller/level.lvl" ] ||
            fail "$what: a relative argument became '${lines[1]}'"
        [ "${lines[2]}" = "/abs/x.lvl" ] && [ "${lines[3]}" = "--help" ] ||
            fail "$what: absolute paths and options changed: '${lines[2]}' '${lines[3]}'"
    fi
    [ "${lines[-1]}" = "$media" ] || fail "$what: media/ is '${lines[-1]}', expected a link to $media"
}

for name in peelrun peelrun-edit; do
    home="$scratch/my home $name"
    mkdir -p "$home"
    dir="$home/.local/share/peelrun"

    # HOME with spaces, no XDG_DATA_HOME: ~/.local/share/peelrun, made with its parents.
    run HOME="$home"
    expect_ran_in "$dir" "HOME with spaces"
    [ -z "$err" ] || fail "$name: a first start printed: $err"
    ok "$name: HOME with spaces: the directory and the media link are made, the program runs there"

    # An absolute XDG_DATA_HOME with spaces wins; a relative one is ignored.
    run HOME="$home" XDG_DATA_HOME="$scratch/x d g $name"
    expect_ran_in "$scratch/x d g $name/peelrun" "XDG_DATA_HOME with spaces"
    run HOME="$home" XDG_DATA_HOME="relative/data"
    expect_ran_in "$dir" "a relative XDG_DATA_HOME"
    [ ! -e "$scratch/caller/relative" ] || fail "$name: a relative XDG_DATA_HOME was used"
    ok "$name: XDG_DATA_HOME: absolute used, relative ignored"

    # A link that points elsewhere (an older install) or nowhere is pointed at the installed data.
    for target in "$scratch/old install/media" "/nonexistent"; do
        ln -sfn "$target" "$dir/media"
        run HOME="$home"
        expect_ran_in "$dir" "a link to $target"
    done
    ok "$name: a stale or dangling media link is repaired"

    # A real media/ directory is the player's own: kept as it is and used, with a note.
    rm "$dir/media"
    mkdir "$dir/media"
    echo mine >"$dir/media/grass01.lvl"
    run HOME="$home"
    [ "$status" -eq 3 ] && grep -qx "not a link" "$report" ||
        fail "$name: the own media/ was not used as it is"
    [ "$(cat "$dir/media/grass01.lvl")" = mine ] || fail "$name: the own media/ was changed"
    [[ "$err" == *"using your own $dir/media"* ]] || fail "$name: no note about the own media/: $err"
    ok "$name: a real media/ directory is left alone and used, with a note"

    # A plain file named media/ is in the way.
    rm -r "${dir:?}/media"
    echo x >"$dir/media"
    run HOME="$home"
    [ "$status" -eq 1 ] && [ ! -f "$report" ] || fail "$name: a file named media: status $status"
    [[ "$err" == "$name: $dir/media is in the way"* ]] || fail "$name: a file named media: '$err'"
    rm "$dir/media"
    ok "$name: a plain file named media stops the launcher with a message"

    # No directory can be made: a file where a parent should be, or no HOME at all.
    echo x >"$scratch/a file"
    for env in "HOME=$scratch/a file" "XDG_DATA_HOME=$scratch/a file/data" ""; do
        if [ -n "$env" ]; then run "$env"; else run; fi
        [ "$status" -eq 1 ] || fail "$name: no directory ($env): status $status"
        [ ! -f "$report" ] || fail "$name: no directory ($env): the program ran"
        [ "$(wc -l <"$scratch/err")" -eq 1 ] && [[ "$err" == "$name: "* ]] ||
            fail "$name: no directory ($env): stderr is '$err'"
    done
    ok "$name: no directory to run in: one line on stderr, status 1: $err"
done

# The game takes no arguments: the launcher refuses one it does not know instead of passing it.
name=peelrun
# shellcheck disable=SC2034
ARGS_peelrun=(level.lvl)
run HOME="$scratch/my home peelrun"
[ "$status" -eq 2 ] && [ ! -f "$report" ] && [[ "$err" == "peelrun: unknown argument 'level.lvl'"* ]] ||
    fail "an unknown argument: status $status, '$err'"
# shellcheck disable=SC2034
ARGS_peelrun=()
ok "peelrun: an unknown argument is refused with status 2, the game not started"

# Under DESTDIR the files land below it; the editor's launcher names the prefix alone, and the
# game's finds the staged game and data beside it.
DESTDIR="$scratch/dest dir" cmake --install "$build" --prefix /usr >/dev/null
staged="$scratch/dest dir/usr"
[ -x "$staged/games/peelrun" ] && [ -x "$staged/lib/games/peelrun/peelrun" ] ||
    fail "DESTDIR: the launcher and the game are not below it"
grep -qx "program='/usr/lib/games/peelrun/peelrun-edit'" "$staged/games/peelrun-edit" &&
    grep -qx "media='/usr/share/games/peelrun/media'" "$staged/games/peelrun-edit" ||
    fail "DESTDIR: the editor's launcher does not name /usr: $(grep -E '^(program|media)=' "$staged/games/peelrun-edit")"
ok "DESTDIR stages the files and leaves the editor launcher's paths alone"

# The whole installed tree moved elsewhere: peelrun runs the game and links the data it moved
# with, and lists the campaigns there.
moved="$scratch/moved/usr"
mkdir -p "$scratch/moved"
mv "$staged" "$moved"
stand_in "$moved" peelrun
prefix=$moved media=$moved/share/games/peelrun/media
run HOME="$scratch/my home peelrun"
expect_ran_in "$scratch/my home peelrun/.local/share/peelrun" "moved elsewhere"
listed=$(env -i HOME="$scratch/my home peelrun" "$moved/games/peelrun" --list | cut -f 4)
# Every campaign that the repository ships in campaigns/, as installed there, by name.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
shipped=$(for text in "$source_dir"/campaigns/*/campaign.txt; do
    echo "$moved/share/games/peelrun/campaigns/$(basename "$(dirname "$text")")"
done | LC_ALL=C sort)
[ "$listed" = "$shipped" ] ||
    fail "moved elsewhere: --list shows the campaigns in '$listed', not '$shipped'"
ok "the installed peelrun finds the game, the data and the campaigns from where it is"

[ "$failures" -eq 0 ]
