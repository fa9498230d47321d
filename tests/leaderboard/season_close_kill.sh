#!/usr/bin/env bash
# A season close killed (as kill -9) half-way leaves the season open with no rank records, and the
# next start of the server, its clock past the season's end, closes it: every player ranked once.
# On PostgreSQL when WRECKDOLL_TEST_PG names a cluster (a schema of its own), else SQLite.
# Usage: season_close_kill.sh CLOUD
set -euo pipefail
CLOUD=$1
for tool in python3 sqlite3 curl; do command -v $tool >/dev/null || { echo "skipped: $tool missing"; exit 77; }; done
WORK=$(mktemp -d)
SERVER= SCHEMA=
PG=${WRECKDOLL_TEST_PG:-}
if [ -n "$PG" ]; then
    command -v psql >/dev/null || { echo "skipped: psql missing"; exit 77; }
    SCHEMA=closekill$$
    psql -q "$PG" -c "CREATE SCHEMA $SCHEMA"
    DATABASE=(--database "$PG?options=-csearch_path%3D$SCHEMA")
    sql() { PGOPTIONS="-c search_path=$SCHEMA" psql -qAt "$PG" -c "$1"; }
    JSON="CAST('{}' AS JSONB)"
else
    DATABASE=()
    sql() { sqlite3 "$WORK/cloud/cloud.sqlite" "$1"; }
    JSON="'{}'"
fi
cleanup() {
    [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null
    [ -n "$SCHEMA" ] && psql -q "$PG" -c "DROP SCHEMA $SCHEMA CASCADE" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export ASAN_OPTIONS=detect_leaks=0
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
URL=http://127.0.0.1:$PORT
serve() {
    "$CLOUD" --listen 127.0.0.1:$PORT --data "$WORK/cloud" "${DATABASE[@]}" --no-season-timer "$@" >> "$WORK/cloud.log" 2>&1 &
    SERVER=$!
    for _ in $(seq 100); do curl -sf "$URL/v1/ping" >/dev/null && return 0; sleep 0.1; done
    echo "the server did not start"; cat "$WORK/cloud.log"; exit 1
}
stop_server() { kill "$SERVER"; wait "$SERVER" 2>/dev/null || true; SERVER=; }

# Season 1 with PLAYERS players on both boards of LEVELS levels, written straight into the database.
PLAYERS=40000 LEVELS=3
serve
stop_server
[ -f "$WORK/cloud/cloud.sqlite" ] || [ -n "$PG" ] || { echo "no database file"; ls "$WORK/cloud"; exit 1; }
for board in top_score total_score; do
    for level in $(seq $LEVELS); do
        sql "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $PLAYERS)
             INSERT INTO documents (collection, id, data, owner, k_score, score_at, updated_at)
             SELECT 'leadearboard/data/season1/$board/Level $level', 'p' || i, $JSON, 'p' || i, (i * 7919) % 90000, i, i
             FROM n"
    done
done

# The operator's close, killed once it has been at work for a moment.
"$CLOUD" --data "$WORK/cloud" "${DATABASE[@]}" close-season 1 >> "$WORK/cloud.log" 2>&1 &
CLOSER=$!
sleep 0.5
kill -9 $CLOSER 2>/dev/null || { echo "the close ended before it was killed: give it more players"; exit 1; }
wait $CLOSER 2>/dev/null || true
[ "$(sql "SELECT COUNT(*) FROM documents WHERE collection = 'leadearboard/rank/season1'")" = 0 ] ||
    { echo "a killed close left rank records"; exit 1; }

# Eight days on the server's clock: the season is due and closes as the server starts.
serve --clock-offset-seconds 691200
[ "$(curl -sf "$URL/v1/documents/leadearboard/config" | python3 -c 'import json,sys; print(json.load(sys.stdin)["fields"]["season"])')" = 2 ] ||
    { echo "the restarted server did not close the season"; cat "$WORK/cloud.log"; exit 1; }
[ "$(sql "SELECT COUNT(*), COUNT(DISTINCT id) FROM documents WHERE collection = 'leadearboard/rank/season1'")" = "$PLAYERS|$PLAYERS" ] ||
    { echo "not every player has one rank record"; exit 1; }
# A player holds one rank of each kind on every level.
record=$(curl -sf "$URL/v1/documents/leadearboard/rank/season1/p1")
python3 -c "import json,sys; r = json.loads(sys.argv[1])['fields']
assert len(r['TopScoreRanks']) == $LEVELS and len(r['TotalScoreRanks']) == $LEVELS, r" "$record"
echo "a killed close finished at the next start: $PLAYERS players ranked once"
