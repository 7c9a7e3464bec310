#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the manual pages pass their validators without a
# word, and the version in debian/changelog is the project's.
#   check_metadata.sh SOURCE_DIR METAINFO PROJECT_VERSION
set -euo pipefail
source_dir=$1
metainfo=$2
version=$3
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

quiet "desktop-file-validate" desktop-file-validate "$source_dir/dist/io.github.peelrun.desktop"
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
