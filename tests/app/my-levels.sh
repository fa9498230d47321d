#!/usr/bin/env bash
# "My levels" on the real window under a virtual X display, driven only by the window system's
# mouse and keyboard (xdotool): the menu's My levels, the new-level card, a name typed into the
# prompt, the editor opening on the new level, back to the menu and the list again with the new
# card, a rename typed over the old name, and a delete after its confirmation. What the player
# sees is read from the game's state trace (WRECKDOLL_TRACE) and from pictures of the window.
#
# usage: my-levels.sh WRECKDOLL_EXE OUT_DIR   (exits 77, a skip, where the tools are missing)
set -euo pipefail
EXE=$1
OUT=$2
for tool in xvfb-run xdotool import identify compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${MY_LEVELS_INNER:-}" ]; then
    rm -rf "$OUT" && mkdir -p "$OUT"
    MY_LEVELS_INNER=1 exec xvfb-run -a -s "-screen 0 800x450x24 -nolisten tcp" "$0" "$@"
fi

DATA=$OUT/data
TRACE=$OUT/trace.txt
W=800 H=450
export ASAN_OPTIONS=${MY_LEVELS_ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp
export SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent WRECKDOLL_TRACE=$TRACE
export WRECKDOLL_CLOCK=2027-03-01T10:00:00
. "$(dirname "$0")/window_driver.sh"

# A first start copies the demo levels in; the player has thrown them away since.
"$EXE" --headless --frames 5 --cloud off --data-dir "$DATA" >>"$OUT/stderr.txt" 2>&1 || fail "the first start failed"
rm -f "$DATA"/CustomLevels/*.lvl

start_window
wait_for "^scene=menu .*buttons=.*(Collect|Play)@" 30
if last | grep -q "Collect@"; then click Collect; fi
wait_for "^scene=menu .*buttons=Play@" 30
sleep 1
shot menu

# The list holds the new-level card alone; it asks for a name and opens the editor.
click Editor
wait_for "buttons=Back@[0-9,]*;OnlineLevels@[0-9,]*;NewLevel@"
shot list-empty menu
click NewLevel
wait_for "buttons=.*Ok@.*Cancel@"
xdotool type --delay 30 "Crash Course"
key Return
wait_for "^scene=editor " 30
shot editor list-empty

# The editor's way back (it saves on leaving) reopens the list, which shows the new level's card
# before the new-level card.
click BackButton
wait_for "^scene=menu .*buttons=.*Level Crash Course@.*;NewLevel@" 30
shot list-one list-empty 2000
[ -f "$DATA/CustomLevels/Crash Course.lvl" ] || fail "the editor did not save the new level"

# A new name typed over the old one.
click Rename
wait_for "buttons=.*Ok@.*Cancel@"
for _ in $(seq 12); do key BackSpace 0.03; done
xdotool type --delay 30 "Crash Course Two"
shot rename
key Return
wait_for "buttons=.*Level Crash Course Two@.*;NewLevel@"
[ -f "$DATA/CustomLevels/Crash Course Two.lvl" ] || fail "the renamed level has no file"
[ ! -e "$DATA/CustomLevels/Crash Course.lvl" ] || fail "the old name's file stayed"

# Delete asks first; after OK the card is gone and the game says so.
click Delete
wait_for "buttons=.*Ok@.*Cancel@"
shot delete
click Ok
wait_for "buttons=.*Ok@"
key Return
wait_for "buttons=Back@[0-9,]*;OnlineLevels@[0-9,]*;NewLevel@"
shot list-after-delete list-one 2000
[ -z "$(ls "$DATA/CustomLevels")" ] || fail "files left after the delete: $(ls "$DATA/CustomLevels")"

key Escape
wait_for "^scene=menu .*buttons=Play@"
key Escape
wait_for "buttons=.*Ok@"
key Return
expect_exit_0
echo "my levels: new level, editor, rename and delete played through"
