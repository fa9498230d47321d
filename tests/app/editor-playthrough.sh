#!/usr/bin/env bash
# The level editor on the real window under a virtual X display, driven only by the window
# system's mouse and keyboard (xdotool): a new level from My levels, a ramp, a saw and TNT from
# the palette, the ramp resized and turned by its handles, two undos and a redo, a save, a test
# play that scores, back in the editor with the same history and selection, a rename, and back to
# the list, which shows the level's card under its new name. What the player sees is read from the
# game's state trace (WRECKDOLL_TRACE) and from pictures of the window.
#
# usage: editor-playthrough.sh WRECKDOLL_EXE OUT_DIR   (exits 77, a skip, where the tools are missing)
set -euo pipefail
EXE=$1
OUT=$2
DATA=$OUT/data
TRACE=$OUT/trace.txt
W=1024 H=576
. "$(dirname "$0")/window_driver.sh"
require_tools xvfb-run xdotool import identify compare
under_xvfb "$0" "$@"
game_environment
export WRECKDOLL_CLOCK=2027-03-01T10:00:00

# A handle of the selection, from the trace (window pixels).
handle() {
    local at
    at=$(last | sed -n "s/.* handles=\([^ ]*\).*/;\1;/p" | grep -o ";$1@[0-9-]*,[0-9-]*;" | head -1 | tr -d ';' | sed 's/.*@//')
    [ -n "$at" ] || fail "no handle $1"
    echo "$at"
}
# Takes hold of a handle and moves it by (dx, dy) pixels in small steps, then lets go.
drag_handle() {
    local at x y
    at=$(handle "$1")
    x=${at%,*} y=${at#*,}
    xdotool mousemove --window "$WID" "$x" "$y"
    sleep 0.2
    # Frames may be slow here: the press gets frames of its own before the pointer moves on.
    xdotool mousedown 1
    sleep 0.25
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --window "$WID" $((x + $2 * i / 8)) $((y + $3 * i / 8))
        sleep 0.05
    done
    sleep 0.25
    xdotool mouseup 1
    sleep 0.1
}
# A key with Ctrl held round it, each for frames of their own.
ctrl_key() {
    xdotool keydown ctrl
    sleep 0.15
    key "$1" 0.15
    sleep 0.1
    xdotool keyup ctrl
}
steps() { last | sed -n 's/.* editor=\([0-9]*\/[0-9]*\/[0-9]*\).*/\1/p'; }

# A first start copies the demo levels in; the player has thrown them away since.
"$EXE" --headless --frames 5 --cloud off --data-dir "$DATA" >>"$OUT/stderr.txt" 2>&1 || fail "the first start failed"
rm -f "$DATA"/CustomLevels/*.lvl

start_window
wait_for "^scene=menu .*buttons=.*(Collect|Play)@" 30
# The day's gift may open a moment after the menu: collected whenever it shows.
for _ in $(seq 20); do
    # Taken by the keys when it has their focus (a click can land while the panel still moves in).
    if last | grep -q "focus=Collect "; then key Return 0.15; sleep 0.5
    elif last | grep -q "Collect@"; then click Collect; sleep 0.5; fi
    last | grep -Eq "^scene=menu .*buttons=Play@" && ! last | grep -q "Collect@" && break
    sleep 0.2
done
wait_for "^scene=menu .*buttons=Play@" 30
sleep 1
click Editor
wait_for "buttons=.*NewLevel@"
click NewLevel
wait_for "buttons=.*Ok@.*Cancel@"
xdotool type --delay 30 "Saw Ramp"
key Return
wait_for "^scene=editor .* editor=1/0/0 " 30
shot editor-new

# The palette: a ramp, a saw lifted above it, and TNT carried clear of both.
click Item13
wait_for " editor=2/1/0 .*sel=1 "
click Item2
wait_for " editor=3/2/0 .*sel=2 "
drag_handle center 0 -60
wait_for " editor=3/3/0 "
click Item11
wait_for " editor=4/4/0 .*sel=3 "
wait_for "playable=0"
drag_handle center 200 0
wait_for " editor=4/5/0 .*playable=1"
shot editor-placed editor-new

# The ramp again (a press on it selects it), made longer by its right handle and turned a step.
at=$(last | sed -n 's/.* handles=center@\([0-9]*\),\([0-9]*\).*/\1 \2/p')
set -- $at
xdotool mousemove --window "$WID" $(( $1 - 200 - 60 )) $(( $2 + 20 ))
xdotool click 1
wait_for " sel=1 "
drag_handle right 60 0
wait_for " editor=4/6/0 .*sel=1 .*scale=1[0-9][0-9],100"
drag_handle round 0 -25
wait_for " editor=4/7/0 .*sel=1 angle=(15|30|45) "
shot editor-edited editor-placed

# Two undos (Ctrl+Z, then Backspace) and a redo (Ctrl+Y).
ctrl_key z
wait_for " editor=4/6/1 .* angle=0 "
key BackSpace 0.15
wait_for " editor=4/5/2 .* scale=100,100"
ctrl_key y
wait_for " editor=4/6/1 .* scale=1[0-9][0-9],100"
ctrl_key s
sleep 0.5
[ -f "$DATA/CustomLevels/Saw Ramp.lvl" ] || fail "Ctrl+S wrote no level file"
before=$(steps)

# Play: a run of the level in Editor mode, which scores, then Esc back to the editor.
click PlayButton
wait_for "^scene=gameplay state=PREGAME_READY" 30
xdotool keydown space
wait_for "power=(8|9|10) " 20
xdotool keyup space
wait_for "state=SIMULATING"
# The run scores as it goes (however long the doll then takes to come to rest); Esc goes back.
wait_for "state=(SIMULATING|POSTGAME) .* score=[1-9]" 20
shot test-play
key Escape
wait_for "^scene=editor .* editor=$before .*sel=1 " 30
shot editor-back

# A new name, then back to the list: its card carries the new name.
click RenameButton
wait_for "buttons=.*Ok@.*Cancel@"
xdotool type --delay 30 "Saw Ramp Two"
key Return
wait_for " mapname=Saw Ramp Two"
click BackButton
wait_for "^scene=menu .*buttons=.*Level Saw Ramp Two@.*;NewLevel@" 30
shot list-renamed
[ -f "$DATA/CustomLevels/Saw Ramp Two.lvl" ] || fail "the renamed level has no file"
[ ! -e "$DATA/CustomLevels/Saw Ramp.lvl" ] || fail "the old name's file stayed"

key Escape
wait_for "^scene=menu .*buttons=Play@"
key Escape
wait_for "buttons=.*Ok@"
key Return
expect_exit_0
echo "editor: placed, resized, turned, undone, saved, played, renamed and back in the list"
