# Helpers for driving the real game window under Xvfb from a shell test, sourced by the tests in
# this folder. The caller sets EXE, OUT (a folder for pictures and logs), TRACE (the game's state
# trace, WRECKDOLL_TRACE), W and H (the window's size), DATA (the data folder).
# CLOUD, when set, is the cloud the game uses (off otherwise).
PID=
WID=

# Skips the test (77) when a tool it needs is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

# Runs the calling script again (`under_xvfb "$0" "$@"`) on a virtual display of W x H with a
# fresh OUT folder; inside it, returns at once.
under_xvfb() {
    [ -z "${WINDOW_TEST_INNER:-}" ] || return 0
    rm -rf "$OUT" && mkdir -p "$OUT"
    WINDOW_TEST_INNER=1 exec xvfb-run -a -s "-screen 0 ${W}x${H}x24 -nolisten tcp" "$@"
}

# The game as the window tests run it: leaks checked (the X and D-Bus libraries SDL loads are
# suppressed), software drawing, silent sound, its state traced to TRACE.
game_environment() {
    export ASAN_OPTIONS=${PLAYTHROUGH_ASAN_OPTIONS:-detect_leaks=1}
    export LSAN_OPTIONS=suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp
    export SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent WRECKDOLL_TRACE=$TRACE
}

fail() {
    echo "FAIL: $*" >&2
    echo "--- last trace line:" >&2
    tail -1 "$TRACE" >&2 || true
    echo "--- the game's last words:" >&2
    tail -5 "$OUT/stderr.txt" >&2 2>/dev/null || true
    [ -n "$PID" ] && kill "$PID" 2>/dev/null
    exit 1
}
now() { date +%s%N | cut -c1-13; }
last() { tail -1 "$TRACE" 2>/dev/null || true; }
# A field of the last line (values such as a button's name may hold spaces).
field() { last | sed -E "s/^(.* )?$1=//; s/ [a-z]+=.*//"; }

# Waits (up to $2 seconds) until the trace's last line matches the regular expression.
wait_for() {
    local deadline=$(( $(now) + ${2:-15} * 1000 ))
    until last | grep -Eq -- "$1"; do
        [ "$(now)" -lt "$deadline" ] || fail "waited for \"$1\""
        sleep 0.1
    done
}

# A key held for a few frames, as fingers do.
key() {
    xdotool keydown "$1"
    sleep "${2:-0.08}"
    xdotool keyup "$1"
}

# The real mouse onto a shown button (its centre from the trace) and a press.
click() {
    local at
    at=$(last | sed -n "s/.*buttons=\(.*\)/;\1;/p" | grep -o ";$1@[0-9-]*,[0-9-]*;" | head -1 | tr -d ';' | sed 's/.*@//') || true
    [ -n "$at" ] || fail "no button $1 on screen"
    xdotool mousemove --window "$WID" "${at%,*}" "${at#*,}"
    sleep 0.05
    xdotool mousedown 1
    sleep 0.08
    xdotool mouseup 1
}

# A picture of the window that must show something (many colours), optionally unlike another
# (by more than 2 % of the pixels, or by more than $3 pixels where the change is small).
shot() {
    local file=$OUT/$1.png
    sleep 0.3
    import -window "$WID" "$file" || fail "cannot take the picture $1"
    local colours
    colours=$(identify -format %k "$file")
    [ "$colours" -gt 50 ] || fail "$1.png is blank ($colours colours)"
    if [ -n "${2:-}" ]; then
        local changed
        changed=$(compare -metric AE "$file" "$OUT/$2.png" null: 2>&1 | cut -d' ' -f1) || true
        [ "${changed%.*}" -gt "${3:-$(( W * H / 50 ))}" ] || fail "$1.png hardly differs from $2.png ($changed pixels)"
    fi
    echo "picture $1.png: $colours colours"
}

# Starts the game on a fresh or kept data folder (extra arguments go to the game) and waits for
# its window; the caller then waits for what it needs in the trace.
start_window() {
    "$EXE" --window ${W}x${H} --cloud "${CLOUD:-off}" --data-dir "$DATA" "$@" 2>>"$OUT/stderr.txt" &
    PID=$!
    WID=$(xdotool search --sync --onlyvisible --pid "$PID" --name Wreckdoll | head -1) || true
    [ -n "$WID" ] || fail "no window"
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
}

# A run under way, through the offer to revive (no thanks), to the results.
run_to_results() {
    local deadline=$(( $(now) + 30000 ))
    until last | grep -q "state=POSTGAME"; do
        [ "$(now)" -lt "$deadline" ] || fail "the run did not end"
        if last | grep -q "NoThanksButton@"; then key n; fi
        sleep 0.2
    done
    wait_for "state=POSTGAME .*ReplayButton@"
}

# From the launch pad: the power swung up with Space, the doll launched, the run to its results.
launch_to_results() {
    wait_for "state=PREGAME_READY" 30
    xdotool keydown space
    wait_for "power=(8|9|10) " 20
    xdotool keyup space
    wait_for "state=SIMULATING"
    run_to_results
}

# The replay scene's Save replay, the name prompt emptied and `$1` typed; the prompt still open.
type_replay_name() {
    click SaveReplayButton
    wait_for "panels=.*SaveReplay/SaveReplayCard"
    xdotool key --clearmodifiers ctrl+a BackSpace
    for _ in $(seq 30); do xdotool key BackSpace; done
    # On a loaded machine the first letter typed straight after the thirty keys can go missing.
    sleep 0.5
    xdotool type --delay 60 "$1"
}

# Waits for the game to end and checks it ended well.
expect_exit_0() {
    local code=0
    wait "$PID" || code=$?
    PID=
    [ "$code" -eq 0 ] || fail "the game exited $code"
}
