#!/usr/bin/env bash
# The window's close button quits cleanly (exit 0, nothing leaked, the log free of errors) from the
# menu, a message box, a run under way and the results. Under Xvfb there is no window manager to
# turn a press of the close button into WM_DELETE_WINDOW, so close_window.py sends that message to
# the window itself, as a window manager would.
#
# usage: close-window.sh WRECKDOLL_EXE OUT_DIR   (exits 77, a skip, where the tools are missing)
set -euo pipefail
EXE=$1
OUT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${CLOSE_WINDOW_INNER:-}" ]; then
    rm -rf "$OUT" && mkdir -p "$OUT"
    CLOSE_WINDOW_INNER=1 exec xvfb-run -a -s "-screen 0 640x360x24 -nolisten tcp" "$0" "$@"
fi

W=640 H=360
export ASAN_OPTIONS=${CLOSE_WINDOW_ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=suppressions=$HERE/lsan.supp
export SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent
. "$HERE/window_driver.sh"

# Presses the close button on the screen the trace shows now and expects a clean end.
close_and_expect_clean_exit() {
    python3 "$HERE/close_window.py" "$WID" || fail "cannot send the close message"
    expect_exit_0
    grep -q "The window was closed" "$DATA/wreckdoll.log" || fail "the game ended, but not from the close button"
    local errors
    errors=$(grep -c "\[error\]" "$DATA/wreckdoll.log" || true)
    [ "$errors" -eq 0 ] || { grep "\[error\]" "$DATA/wreckdoll.log" >&2; fail "$errors errors in the log"; }
    echo "closed cleanly from $1"
}

# Each case on its own data folder and trace; extra arguments and settings for the game first.
begin() {
    DATA=$OUT/$1/data
    TRACE=$OUT/$1/trace.txt
    mkdir -p "$OUT/$1"
    export WRECKDOLL_TRACE=$TRACE
}

# A new player's menu opens on the day's gift: collected, or passed by with Esc.
begin menu
start_window
wait_for "^scene=menu .*buttons=.*Collect@" 30
click Collect
wait_for "^scene=menu .*buttons=Play@" 10
close_and_expect_clean_exit "the menu"

begin box
start_window
wait_for "^scene=menu .*buttons=.*Collect@" 30
key Escape
wait_for "^scene=menu .*buttons=Play@" 10
key Escape
wait_for "buttons=.*Ok@"
close_and_expect_clean_exit "the box that asks before quitting"

begin run
WRECKDOLL_AUTOLAUNCH=1 start_window --scene gameplay
wait_for "state=SIMULATING" 30
sleep 1
close_and_expect_clean_exit "a run under way"

begin results
WRECKDOLL_AUTOLAUNCH=0 start_window --scene gameplay
wait_for "state=SIMULATING" 30
run_to_results
close_and_expect_clean_exit "the results"
