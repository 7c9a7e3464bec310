#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the manual pages pass their validators without a
# word, the desktop entry has an action for each shipped campaign as the launcher lists them, and
# the version in debian/changelog is the project's.
#   check_metadata.sh SOURCE_DIR METAINFO PROJECT_VERSION DESKTOP_ENTRY LAUNCHER
set -euo pipefail
source_dir=$1
metainfo=$2
version=$3
desktop=$4
launcher=$5
failures=0

# quiet WHAT COMMAND...: the command must succeed and print nothing at all.
quiet() {
    local what=$1 output
    shift
    if ! output=$("$@" 2>&1) || [ -n "$output" ]; then
        echo "FAIL: $what:"
        echo "$output"
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}

quiet "desktop-file-validate" desktop-file-validate "$desktop"

# Each shipped campaign that the build tree's launcher lists (those of the source tree) has an
# action named with its title that plays it, and there are no others.
shipped=0
while IFS=$'\t' read -r name title _ folder; do
    [ "$folder" = "$source_dir/campaigns/$name" ] || continue
    shipped=$((shipped + 1))
    id=campaign-${name//[._]/-}
    if grep -qx "\[Desktop Action $id\]" "$desktop" &&
        [ "$(sed -n "/^\[Desktop Action $id\]/,/^Exec=/p" "$desktop" | sed -n 's/^Name=//p')" = "$title" ] &&
        grep -qx "Exec=peelrun --campaign $name" "$desktop"; then
        echo "ok: the desktop action $id plays $name, \"$title\""
    else
        echo "FAIL: no desktop action $id named \"$title\" that plays $name"
        failures=$((failures + 1))
    fi
done < <(env -i HOME=/nonexistent "$launcher" --list)
actions=$(grep -c '^\[Desktop Action ' "$desktop" || true)
if [ "$shipped" -eq 0 ] || [ "$actions" -ne "$shipped" ]; then
    echo "FAIL: $actions desktop actions for $shipped shipped campaigns"
    failures=$((failures + 1))
fi
# appstream-util prints one line with OK for a file that passes.
if output=$(appstream-util validate-relax --nonet "$metainfo" 2>&1) &&
    [ "$output" = "$metainfo: OK" ]; then
    echo "ok: appstream-util validate-relax"
else
    echo "FAIL: appstream-util validate-relax:"
    echo "$output"
    failures=$((failures + 1))
fi
# What man and groff say about a page, without the page itself (lintian's own invocation).
man_warnings() {
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null
}
for page in "$source_dir"/dist/*.6; do
    quiet "man --warnings $(basename "$page")" man_warnings "$page"
done

# The first line of debian/changelog: "peelrun (VERSION) distribution; urgency=...".
changelog_version=$(sed -n '1s/^peelrun (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
if [ "$changelog_version" = "$version" ]; then
    echo "ok: debian/changelog is at version $version"
else
    echo "FAIL: debian/changelog is at '$changelog_version', the project at $version"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
