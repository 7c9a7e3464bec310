#!/usr/bin/env bash
# The launcher, installed by `cmake --install` into a scratch prefix with spaces in it, and run
# with a stand-in for the game that reports where it runs and what it was given: the player's
# directory from HOME or XDG_DATA_HOME, the media/ link made, repaired or left alone, relative
# arguments kept meaning the same files, the program's status passed on, and one clear line and
# status 1 when there is no directory to run in.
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
launcher=$prefix/games/peelrun
media=$prefix/share/games/peelrun/media
[ -f "$media/grass01.lvl" ] || fail "the levels are not installed under $media"

# The stand-in writes its working directory, its arguments and what media/ is to report, then
# ends with status 3.
report="$scratch/report"
cat >"$prefix/lib/games/peelrun/peelrun" <<STUB
#!/usr/bin/env bash
{ pwd; printf '%s\n' "\$@"; readlink media || echo "not a link"; } >"$report"
exit 3
STUB

# run ENV... : runs the launcher from $scratch/caller with a clean environment plus ENV; sets
# status, out and err.
mkdir -p "$scratch/caller"
run() {
    rm -f "$report"
    set +e
    (cd "$scratch/caller" && env -i PATH="$PATH" "$@" "$launcher" level.lvl /abs/x.lvl --help \
        >"$scratch/out" 2>"$scratch/err")
    status=$?
    set -e
    err=$(cat "$scratch/err")
}

expect_ran_in() {
    local dir=$1 what=$2
    [ "$status" -eq 3 ] || fail "$what: status $status, expected the program's 3 ($err)"
    [ -f "$report" ] || { fail "$what: the program did not run"; return; }
    mapfile -t lines <"$report"
    [ "${lines[0]}" = "$dir" ] || fail "$what: ran in '${lines[0]}', expected '$dir'"
    [ "${lines[1]}" = "$scratch/caller/level.lvl" ] ||
        fail "$what: a relative argument became '${lines[1]}'"
    [ "${lines[2]}" = "/abs/x.lvl" ] && [ "${lines[3]}" = "--help" ] ||
        fail "$what: absolute paths and options changed: '${lines[2]}' '${lines[3]}'"
    [ "${lines[4]}" = "$media" ] || fail "$what: media/ is '${lines[4]}', expected a link to $media"
}

# HOME with spaces, no XDG_DATA_HOME: ~/.local/share/peelrun, made with its parents.
home="$scratch/my home"
mkdir -p "$home"
run HOME="$home"
expect_ran_in "$home/.local/share/peelrun" "HOME with spaces"
[ -z "$err" ] || fail "a first start printed: $err"
ok "HOME with spaces: the directory and the media link are made, the program runs there"

# An absolute XDG_DATA_HOME with spaces wins; a relative one is ignored.
run HOME="$home" XDG_DATA_HOME="$scratch/x d g"
expect_ran_in "$scratch/x d g/peelrun" "XDG_DATA_HOME with spaces"
run HOME="$home" XDG_DATA_HOME="relative/data"
expect_ran_in "$home/.local/share/peelrun" "a relative XDG_DATA_HOME"
[ ! -e "$scratch/caller/relative" ] || fail "a relative XDG_DATA_HOME was used"
ok "XDG_DATA_HOME: absolute used, relative ignored"

# A link that points elsewhere (an older install) or nowhere is pointed at the installed data.
dir="$home/.local/share/peelrun"
for target in "$scratch/old install/media" "/nonexistent"; do
    ln -sfn "$target" "$dir/media"
    run HOME="$home"
    expect_ran_in "$dir" "a link to $target"
done
ok "a stale or dangling media link is repaired"

# A real media/ directory is the player's own: kept as it is and used, with a note.
rm "$dir/media"
mkdir "$dir/media"
echo mine >"$dir/media/grass01.lvl"
run HOME="$home"
[ "$status" -eq 3 ] && grep -qx "not a link" "$report" || fail "the own media/ was not used as it is"
[ "$(cat "$dir/media/grass01.lvl")" = mine ] || fail "the own media/ was changed"
[[ "$err" == *"using your own $dir/media"* ]] || fail "no note about the own media/: $err"
ok "a real media/ directory is left alone and used, with a note"

# A plain file named media/ is in the way.
rm -r "$dir/media"
echo x >"$dir/media"
run HOME="$home"
[ "$status" -eq 1 ] && [ ! -f "$report" ] || fail "a file named media: status $status"
[[ "$err" == "peelrun: $dir/media is in the way"* ]] || fail "a file named media: '$err'"
rm "$dir/media"
ok "a plain file named media stops the launcher with a message"

# No directory can be made: a file where a parent should be, or no HOME at all.
echo x >"$scratch/a file"
for env in "HOME=$scratch/a file" "XDG_DATA_HOME=$scratch/a file/data" ""; do
    if [ -n "$env" ]; then run "$env"; else run; fi
    [ "$status" -eq 1 ] || fail "no directory ($env): status $status"
    [ ! -f "$report" ] || fail "no directory ($env): the program ran"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] && [[ "$err" == "peelrun: "* ]] ||
        fail "no directory ($env): stderr is '$err'"
done
ok "no directory to run in: one line on stderr, status 1: $err"

# Under DESTDIR the files land below it, and the launcher names the prefix alone.
DESTDIR="$scratch/dest dir" cmake --install "$build" --prefix /usr >/dev/null
staged="$scratch/dest dir/usr/games/peelrun"
[ -x "$staged" ] && [ -x "$scratch/dest dir/usr/lib/games/peelrun/peelrun" ] ||
    fail "DESTDIR: the launcher and the game are not below it"
grep -qx "program='/usr/lib/games/peelrun/peelrun'" "$staged" &&
    grep -qx "media='/usr/share/games/peelrun/media'" "$staged" ||
    fail "DESTDIR: the launcher does not name /usr: $(grep -E '^(program|media)=' "$staged")"
ok "DESTDIR stages the files and leaves the launcher's paths alone"

[ "$failures" -eq 0 ]
