#!/usr/bin/env bash
# What players tell us, on the real window against a running cloud server: the menu's feedback
# form sent, thanked for only once stored, and read back with the operator's report; then the
# tenth finished run's results ask for a rating, the cloud's setting offers the coin button, and
# its coins are paid once.
#
# usage: feedback-and-rate.sh WRECKDOLL_EXE WRECKDOLL_CLOUD_EXE OUT_DIR   (exits 77 where tools are missing)
set -euo pipefail
EXE=$1
CLOUD_EXE=$2
OUT=$3
DATA=$OUT/data
TRACE=$OUT/trace.txt
W=800 H=450
. "$(dirname "$0")/window_driver.sh"
require_tools xvfb-run xdotool import identify compare sqlite3 curl python3
under_xvfb "$0" "$@"
game_environment
export WRECKDOLL_CLOCK=2027-03-01T10:00:00
# The game's page is not opened in a browser here; the attempt is enough.
export BROWSER=true

# A cloud server of its own on a free loopback port; the rate prompt's coin button comes from its settings.
SERVER_DATA=$OUT/server
mkdir -p "$SERVER_DATA"
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$CLOUD_EXE" --data "$SERVER_DATA" settings set rate_game_earn_coin 1 >/dev/null
"$CLOUD_EXE" --listen "127.0.0.1:$PORT" --data "$SERVER_DATA" 2>"$OUT/server.txt" &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true' EXIT
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$PORT/v1/ping" >/dev/null && break; sleep 0.1; done
curl -sf "http://127.0.0.1:$PORT/v1/ping" >/dev/null || fail "the cloud server did not start"
CLOUD=http://127.0.0.1:$PORT

# Nine runs finished already: the next is the tenth.
mkdir -p "$DATA"
sqlite3 "$DATA/prefs.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);
                          INSERT INTO prefs VALUES ('PlayCountCheckRate', 1, 9);"

start_window
wait_for "^scene=menu .*buttons=.*Collect@" 30
click Collect
wait_for "^scene=menu .*buttons=Play@" 30
sleep 1

# 1. The feedback form: its fields sit above its buttons (measured from them, at any scale).
click Feedback
wait_for "buttons=.*btnSend@.*btnCancel@"
at() { last | sed -n "s/.*buttons=\(.*\)/;\1;/p" | grep -o ";$1@[0-9-]*,[0-9-]*;" | head -1 | tr -d ';' | sed 's/.*@//'; }
send=$(at btnSend) cancel=$(at btnCancel)
read -r fx email_y notes_y < <(python3 -c "
sx, sy = map(int, '$send'.split(',')); cx = int('$cancel'.split(',')[0])
s = (cx - sx) / 250.0
print(round(sx + 125 * s), round(sy - 195 * s), round(sy - 130 * s))")
shot feedback-form
typein() {
    xdotool mousemove --window "$WID" "$fx" "$1" click 1
    sleep 0.2
    xdotool type --delay 30 "$2"
    sleep 0.2
}
typein "$email_y" "player@example.org"
typein "$notes_y" "The saw level made me laugh"
shot feedback-typed feedback-form 500
click btnSend
wait_for "buttons=.*Ok@" 20
shot feedback-thanks
key Return
wait_for "^scene=menu .*buttons=Play@"

# 2. The tenth run: its results ask for a rating with the coin button, which pays once.
click Play
wait_for "focus=Level " 15
key Return
launch_to_results
wait_for "state=POSTGAME .*RateEarnCoinButton@" 5
last | grep -q "RateNormalButton@" && fail "the plain rate button shows beside the coin button"
shot rate-prompt
before=$(field coins)
click RateEarnCoinButton
wait_for "coins=$((before + 10000)) "
sleep 0.5
last | grep -q "RateEarnCoinButton@" && fail "the prompt stays after rating"
shot rate-paid rate-prompt
echo "rated: $before -> $(field coins) coins"

key Escape
quit_game() {
    wait_for "scene=menu .*buttons=Play@" 20
    key Escape
    wait_for "buttons=.*Ok@"
    key Return
    expect_exit_0
}
quit_game
[ "$(sqlite3 "$DATA/prefs.db" "SELECT value FROM prefs WHERE key='RateTheGame'")" = 1 ] || fail "the game is not marked rated"

# 3. The operator reads the message back.
kill $SERVER && wait $SERVER 2>/dev/null || true
"$CLOUD_EXE" --data "$SERVER_DATA" analytics 1 >"$OUT/report.txt"
grep -q "player@example.org" "$OUT/report.txt" || fail "the report lacks the sender: $(cat "$OUT/report.txt")"
grep -q "The saw level made me laugh" "$OUT/report.txt" || fail "the report lacks the message"
echo "feedback and rate prompt: passed"
