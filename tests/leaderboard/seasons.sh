#!/usr/bin/env bash
# Three headless games against one wreckdoll-cloud: each plays a run of Double Stairs, one more run
# is played while the server is down and goes up once it is back, the server starts again eight days
# on by its clock and closes season 1, and at the next starts every game takes its ranks over once; one collects its
# prize pressing Collect three times, one is killed while it collects and is paid at the start after.
# Each prize is paid exactly once.  Usage: seasons.sh GAME CLOUD
set -euo pipefail
GAME=$1 CLOUD=$2
HERE=$(cd "$(dirname "$0")" && pwd)
SEED="python3 $HERE/seed_boards.py"
for tool in python3 sqlite3 curl; do command -v $tool >/dev/null || { echo "skipped: $tool missing"; exit 77; }; done
WORK=$(mktemp -d)
[ -z "${KEEP:-}" ] || echo "work in $WORK"
SERVER=
cleanup() { [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$WORK"; }
trap cleanup EXIT
export ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
URL=http://127.0.0.1:$PORT

# serve [OPTION...]: the server on the test's port and data, with any further options.
serve() {
    "$CLOUD" --listen 127.0.0.1:$PORT --data "$WORK/cloud" "$@" >> "$WORK/cloud.log" 2>&1 &
    SERVER=$!
    for _ in $(seq 100); do curl -sf "$URL/v1/ping" >/dev/null && return 0; sleep 0.1; done
    echo "the server did not start"; cat "$WORK/cloud.log"; exit 1
}
stop_server() { kill "$SERVER"; wait "$SERVER" 2>/dev/null || true; SERVER=; }
pref() { sqlite3 "$WORK/game$1/prefs.db" "SELECT value FROM prefs WHERE key = '$2'"; }
# A game started headless with a script, in the background (its id in GAME_PID); its log goes to
# game N's folder. A script whose button is gone (a prize collected already) ends early: what
# counts is what the stores and the server hold afterwards.
start_game() {
    local n=$1 script=$2
    shift 2
    local scene
    scene=$(head -1 "$script" | cut -d" " -f2)
    env "$@" "$GAME" --headless --frames 20000 --data-dir "$WORK/game$n" --cloud "$URL" --scene "$scene" --script "$script" \
        >> "$WORK/game$n/log" 2>&1 &
    GAME_PID=$!
}
play() {
    start_game "$@"
    wait "$GAME_PID" || true
}
entry() { curl -sf "$URL/v1/documents/leadearboard/data/season1/$1/Double%20Stairs/$(pref $2 UserDocumentIdFireStore)" | python3 -c 'import json,sys; print(json.load(sys.stdin)["fields"]["Score"])'; }

cat > "$WORK/run.txt" <<'STEPS'
scene gameplay
wait 900
key Space
wait 30
key Space
wait 30
key Escape
wait 600
quit
STEPS
cat > "$WORK/start.txt" <<'STEPS'
scene menu
wait 600
quit
STEPS
cat > "$WORK/collect.txt" <<'STEPS'
scene menu
wait 400
click Leaderboard
wait 200
click Level Double Stairs
wait 30
click Collect
wait 2
click Collect
wait 2
click Collect
wait 300
quit
STEPS

serve
for n in 1 2 3; do
    mkdir -p "$WORK/game$n"
    $SEED "$URL" profile "$WORK/game$n" "Player$n" de > /dev/null
    # Today's daily gift taken and the boards' explanation seen: the menu opens on its main screen.
    sqlite3 "$WORK/game$n/prefs.db" "INSERT INTO prefs VALUES ('DailyReward', 3, '$(date +%Y:%-m:%-d):0');
                                     INSERT INTO prefs VALUES ('LeaderBoardShowFirstTime', 1, 1);"
done

# Three games play at once.
pids=()
for n in 1 2 3; do
    start_game $n "$WORK/run.txt" WRECKDOLL_LEVEL="Double Stairs" WRECKDOLL_AUTOLAUNCH=1 WRECKDOLL_POSE=$n
    pids+=("$GAME_PID")
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
for n in 1 2 3; do
    [ -z "$(pref $n LeaderboardScoreQueue)" ] || { echo "game $n still holds its run"; cat "$WORK/game$n/log" | tail -20; exit 1; }
    entry top_score $n > /dev/null || { echo "game $n's run is not on the board"; exit 1; }
done
first_total=$(entry total_score 3)

# The server goes down; game 3 plays another run, which waits in its store.
stop_server
play 3 "$WORK/run.txt" WRECKDOLL_LEVEL="Double Stairs" WRECKDOLL_AUTOLAUNCH=1
[ -n "$(pref 3 LeaderboardScoreQueue)" ] || { echo "the offline run was not kept"; exit 1; }
serve
play 3 "$WORK/start.txt"
[ -z "$(pref 3 LeaderboardScoreQueue)" ] || { echo "the kept run did not go up"; exit 1; }
python3 -c "import sys; sys.exit(0 if float('$(entry total_score 3)') > float('$first_total') else 1)" ||
    { echo "the kept run did not add to the total"; exit 1; }

# Eight days pass on the server's clock: it closes the season as it starts; the operator's close
# that follows finds it closed. The games start again and take their ranks over.
stop_server
serve --clock-offset-seconds 691200
grep -q "Closed season 1:" "$WORK/cloud.log" || { echo "the server's clock did not close the season"; exit 1; }
"$CLOUD" --data "$WORK/cloud" close-season 1 | grep -q "nothing closed" || { echo "season 1 closed twice"; exit 1; }
pids=()
for n in 1 2 3; do
    start_game $n "$WORK/start.txt"
    pids+=("$GAME_PID")
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
for n in 1 2 3; do
    [ "$(pref $n RankDataSeason)" = 1 ] || { echo "game $n did not take season 1's ranks over"; exit 1; }
    converted=$(curl -sf "$URL/v1/documents/leadearboard/rank/season1/$(pref $n UserDocumentIdFireStore)" |
        python3 -c 'import json,sys; print(json.load(sys.stdin)["fields"]["Converted"])')
    [ "$converted" = True ] || { echo "game $n's rank record is not marked taken over"; exit 1; }
done

# Game 1 presses Collect three times; game 2 is killed while it collects.
coins() { pref $1 Coin; }
prize() {
    local top
    top=$(pref $1 'TopScore _Rank_Level_Double Stairs' | cut -d_ -f2)
    python3 -c "t = $top; print(100000 if t == 1 else 60000 if t == 2 else 40000 if t == 3 else 25000 if t < 10 else
                15000 if t < 20 else 10000 if t < 50 else 5000 if t < 100 else 0)"
}
before1=$(coins 1) before2=$(coins 2)
play 1 "$WORK/collect.txt"
start_game 2 "$WORK/collect.txt"
# Killed (as kill -9) the moment its claim is stored, before or while the server answers it.
for _ in $(seq 500); do [ -n "$(pref 2 'TopScore_Rank_Level_Double Stairs_Claim' 2>/dev/null)" ] && break; sleep 0.01; done
kill -9 "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
play 2 "$WORK/start.txt"
play 1 "$WORK/collect.txt"
for n in 1 2; do
    before=before$n
    paid=$(python3 -c "print(int('$(coins $n)') - int('${!before}'))")
    want=$(prize $n)
    [ "$paid" = "$want" ] || { echo "game $n was paid $paid for a prize of $want"; tail -30 "$WORK/game$n/log"; exit 1; }
    [ "$(pref $n 'TopScore_Rank_Level_Double Stairs_Collected')" = 1 ] || { echo "game $n's prize is not marked collected"; exit 1; }
done
echo "three games, one season closed: ranks taken over once, each prize paid once, the offline run delivered"
