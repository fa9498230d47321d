#!/usr/bin/env bash
# A replay exported and shared on the real window under Xvfb with the game's own local cloud: the
# run's replay exported as an animated picture under its progress bar, saved, shared under a code,
# and that code typed into the replay list's Open code, which brings the replay into the list.
#
# usage: replay-share.sh WRECKDOLL_EXE OUT_DIR   (exits 77, a skip, where the tools are missing)
set -euo pipefail
EXE=$1
OUT=$2
DATA=$OUT/data
TRACE=$OUT/trace.txt
W=800 H=450
CLOUD=local
. "$(dirname "$0")/window_driver.sh"
require_tools xvfb-run xdotool import identify compare
under_xvfb "$0" "$@"
game_environment
export WRECKDOLL_LEVEL="Double Stairs"

start_window --scene gameplay
launch_to_results
click WatchReplayButton
wait_for "^scene=replay .* playing camera=follow" 20

# Export: the bar fills over the scene, then the panel says where the picture went.
click ExportButton
wait_for "panels=.*ReplayExport/ReplayExportCard"
sleep 0.4
shot export-progress
wait_for "buttons=.*btnOk@" 60
shot export-done export-progress 300
gif="$DATA/exports/Last run.gif"
[ -f "$gif" ] || fail "no exported picture at $gif"
frames=$(identify "$gif" | wc -l)
[ "$frames" -gt 50 ] || fail "the exported picture has $frames frames"
width=$(identify -format "%w\n" "$gif" | head -1)
[ "$width" -le 640 ] || fail "the exported picture is $width px wide"
click btnOk
wait_for "^scene=replay .*SaveReplayButton@"

# Saved, then shared: the panel shows the code the local cloud gave it.
type_replay_name "Shared tumble"
key Return
wait_for "^scene=replay .*ShareButton@" 10
click ShareButton
deadline=$(( $(now) + 20000 ))
until grep -q "SHARE REPLAY .* as " "$OUT/stderr.txt"; do
    [ "$(now)" -lt "$deadline" ] || fail "the replay was not shared"
    sleep 0.2
done
# The name as saved (the prompt's own rules) and the code, from the game's log.
name=$(sed -n 's/.*SHARE REPLAY \(.*\) as [A-Z0-9]*$/\1/p' "$OUT/stderr.txt" | tail -1)
code=$(sed -n 's/.*SHARE REPLAY .* as \([A-Z0-9]*\)$/\1/p' "$OUT/stderr.txt" | tail -1)
[ -f "$DATA/$name.rpl" ] || fail "the shared replay $name has no file"
shot share-code
click btnClose

# In the menu's replay list, the code typed (in lower case, with a space) opens the replay.
key Escape
wait_for "^scene=gameplay .*state=PREGAME_READY" 20
click BackButton
wait_for "^scene=menu .*buttons=.*Collect@" 30
click Collect
wait_for "^scene=menu .*buttons=.*Replays@" 30
click Replays
wait_for "^scene=menu .*buttons=.*Share $name@.*OpenCodeButton@"
click OpenCodeButton
wait_for "buttons=.*btnOpen@"
typed=$(echo "${code:0:4} ${code:4}" | tr 'A-Z' 'a-z')
xdotool type --delay 40 "$typed"
shot open-code
key Return
wait_for "^scene=menu .*buttons=.*Watch Shared $code@" 20
shot list-with-opened
[ -f "$DATA/Shared $code.rpl" ] || fail "the opened replay has no file"
cmp -s "$DATA/Shared $code.rpl" "$DATA/$name.rpl" || fail "the opened replay differs from the shared one"
kill "$PID"
wait "$PID" 2>/dev/null || true
echo "replay share: exported, shared as $code and opened"
