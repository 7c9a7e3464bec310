# shellcheck shell=bash
# The set-up that the scripts share which start an installed program through its launcher as a
# user would (play_installed.sh, play_campaign.sh, edit_installed.sh), on top of the end-to-end
# helpers of tests/e2e/lib.sh, which this file sources. A script begins
#
#     source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#     installed_setup LAUNCHER WxHxD "$@"
#
# Environment: PEELRUN_SOURCE (the repository), PEELRUN_TOOLS (the build's tools/, for tgaprobe).

# shellcheck source=tests/e2e/lib.sh
source "$PEELRUN_SOURCE/tests/e2e/lib.sh"

# installed_setup LAUNCHER SCREEN ARG...: runs the calling script again with its arguments on a
# private X server of that size, and there makes LAUNCHER the program that the helpers talk to,
# HOME a fresh directory SCRATCH/home, and XDG_DATA_HOME unset, so that the program makes its
# user's directory as on a first start. When the script ends, the program is stopped and SCRATCH
# removed.
installed_setup() {
    export PEELRUN=$1
    E2E_SCREEN=$2
    shift 2
    e2e_start_display "$@"
    # The helpers of the end-to-end tests are written for scripts without set -e.
    set +e
    SCRATCH=$(mktemp -d "/tmp/peelrun-$(basename "$0" .sh)-XXXXXX") || fail "no scratch directory"
    trap 'stop_game; rm -rf "$SCRATCH"' EXIT
    export HOME=$SCRATCH/home
    unset XDG_DATA_HOME
    mkdir -p "$HOME"
}
