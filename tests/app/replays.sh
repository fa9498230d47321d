#!/usr/bin/env bash
# A run's replay on the real window under Xvfb, driven by the window system's keys and mouse: the
# run to its results, Watch replay, a pause, a scrub on the time bar, a quarter speed, a frame
# stepped, the replay saved under a name, the menu's replay list showing it with its run, the
# replay opened from the list, and deleted there after a confirmation.
#
# usage: replays.sh WRECKDOLL_EXE OUT_DIR   (exits 77, a skip, where the tools are missing)
set -euo pipefail
EXE=$1
OUT=$2
DATA=$OUT/data
TRACE=$OUT/trace.txt
W=800 H=450
. "$(dirname "$0")/window_driver.sh"
require_tools xvfb-run xdotool import identify compare
under_xvfb "$0" "$@"
game_environment
export WRECKDOLL_CLOCK=2027-03-01T10:00:00
# Double Stairs: a run that tumbles for a while.
export WRECKDOLL_LEVEL="Double Stairs"

# A field of the trace's replay part, e.g. `replay_at` 12.3 of "replay=12.3/20.0".
replay_at() { last | sed -n 's/.* replay=\([0-9.]*\)\/.*/\1/p'; }
replay_length() { last | sed -n 's/.* replay=[0-9.]*\/\([0-9.]*\) .*/\1/p'; }

start_window --scene gameplay
launch_to_results
wait_for "WatchReplayButton@"
shot results

# Watch replay: it plays from the start.
click WatchReplayButton
wait_for "^scene=replay .* playing camera=follow" 20
sleep 1
shot replay-playing

# Pause, and the time stands.
key space
wait_for " paused camera="
paused_at=$(replay_at)
sleep 0.5
[ "$(replay_at)" = "$paused_at" ] || fail "the paused replay moved on from $paused_at"

# A scrub: a press on the time bar at three quarters of its length (the bar lies above the
# buttons, its centre 116 x 60 UI units left of and above the Play button's; 960 units long).
play_at=$(last | sed -n "s/.*buttons=\(.*\)/;\1;/p" | grep -o ";PlayButton@[0-9-]*,[0-9-]*;" | head -1 | tr -d ';' | sed 's/.*@//')
[ -n "$play_at" ] || fail "no Play button"
scale=$(awk "BEGIN { print $H / 720 }")
bar_x=$(awk "BEGIN { printf \"%d\", ${play_at%,*} + (-116 + 0.25 * 960) * $scale }")
bar_y=$(awk "BEGIN { printf \"%d\", ${play_at#*,} - 60 * $scale }")
xdotool mousemove --window "$WID" "$bar_x" "$bar_y" click 1
length=$(replay_length)
sleep 0.3
awk "BEGIN { exit !($(replay_at) > $length * 0.6 && $(replay_at) < $length * 0.9) }" ||
    fail "the scrub to three quarters put the replay at $(replay_at) of $length"
shot replay-scrubbed replay-playing

# Back a little, a quarter speed, and playing on slowly.
key Left
wait_for " paused camera="
key Down
key Down
wait_for " speed=0.25 paused"
key space
wait_for " speed=0.25 playing"
from=$(replay_at)
sleep 2
to=$(replay_at)
awk "BEGIN { d = $to - $from; exit !(d > 0.2 && d < 1.0) }" || fail "a quarter speed went from $from to $to in 2 s"
key Down
wait_for " speed=0.125 playing"
shot replay-eighth
key space
wait_for " paused camera="

# A frame on while paused.
before=$(replay_at)
key Right
sleep 0.2
[ "$(replay_at)" != "$before" ] || fail "a frame step did not move the replay from $before"

# Saved under a name.
type_replay_name "Stairs tumble"
shot save-prompt
key Return
wait_for "Replay: Stairs tumble|^scene=replay" 5
sleep 0.5
[ -f "$DATA/Stairs tumble.rpl" ] || fail "no Stairs tumble.rpl in the data folder"
[ -f "$DATA/Stairs tumble.add" ] || fail "no Stairs tumble.add in the data folder"

# Back to the run it came from, and from there to the menu and its replay list.
key Escape
wait_for "^scene=gameplay .*state=PREGAME_READY" 20
click BackButton
# The day's gift comes first on the first visit of the menu.
wait_for "^scene=menu .*buttons=.*Collect@" 30
click Collect
wait_for "^scene=menu .*buttons=.*Replays@" 30
sleep 1
shot menu
click Replays
wait_for "^scene=menu .*buttons=.*Watch Stairs tumble@.*Delete Stairs tumble@"
shot replay-list

# Opened from the list: it plays under its name, and Back comes back to the list.
click "Watch Stairs tumble"
wait_for "^scene=replay .* playing camera=follow" 20
# Its biggest hit at an eighth of the speed: the crash itself, slowly.
key h
for _ in 1 2 3; do key Down; done
wait_for " speed=0.125 playing"
sleep 2
shot replay-eighth-mid-crash
key Escape
wait_for "^scene=menu .*Delete Stairs tumble@" 30

# Deleted after a confirmation: the files go and the list says it has none.
click "Delete Stairs tumble"
wait_for "buttons=.*Ok@"
shot delete-confirmation
click Ok
wait_for "^scene=menu .*buttons=Back@[0-9,]*;OpenCodeButton@[0-9,]*$" 10
sleep 0.5
if last | grep -q "Watch Stairs tumble@"; then fail "the deleted replay is still listed"; fi
[ ! -e "$DATA/Stairs tumble.rpl" ] || fail "Stairs tumble.rpl is still there"
[ ! -e "$DATA/Stairs tumble.add" ] || fail "Stairs tumble.add is still there"
kill "$PID"
wait "$PID" 2>/dev/null || true
echo "replays: ok"
