#!/usr/bin/env python3
"""Two copies of the game share a level through one running wreckdoll-cloud, each a headless game
process of its own played by a script: A makes a level, finishes a run of it in the editor and
uploads it; B finds it under New and by search, rates it, favours it and plays it; A opens it and
presses the claim three times once the hold is over. Five more players report the level through
the HTTP API (they only press one button, and five more game processes would double the test's
time) and it leaves the lists until the operator's restore-level puts it back. Every count is read
from the server and A's wallet from the game's state trace.

On SQLite always; on PostgreSQL as well when WRECKDOLL_TEST_PG names a cluster (a schema of its
own, dropped afterwards).

usage: two_players.py WRECKDOLL_EXE WRECKDOLL_CLOUD_EXE OUT_DIR"""
import json
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import time
import urllib.error
import urllib.request
import uuid

GAME, CLOUD, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
HOLD_SECONDS = 12
LEVEL = "Ramp Jump"

# First start: the daily gift collected, a new level named and given one ramp, a run of it
# finished from the editor (which marks it as playable to its maker), back to My levels.
MAKE_LEVEL = """
scene menu
waitfor Collect
click Collect
waitfor Editor
click Editor
waitfor NewLevel
wait 5
click NewLevel
waitfor Ok
wait 5
type {level}
wait 2
key Return
scene editor
waitfor Item13
wait 5
click Item13
wait 10
click PlayButton
scene gameplay
wait 60
key Space
waitfor NoThanksButton
wait 5
click NoThanksButton
waitfor ReplayButton
wait 10
click EditLevelButton
scene editor
waitfor BackButton
wait 5
click BackButton
scene menu
waitfor Upload
quit
"""

UPLOAD = """
scene menu
waitfor Editor
click Editor
waitfor Upload
wait 5
click Upload
waitfor Ok
wait 5
shot {out}/a-hold.png
click Ok
wait 240
shot {out}/a-uploaded.png
quit
"""

# B: the level under New, rated four stars, favoured, played; then found again by its name.
FIND_AND_PLAY = """
scene menu
waitfor Collect
click Collect
waitfor Editor
click Editor
waitfor OnlineLevels
click OnlineLevels
waitfor Level1
wait 30
shot {out}/b-new.png
click Level1
waitfor btnPlay
wait 30
click Star4
wait 60
click btnFavourite
wait 60
shot {out}/b-popup.png
click btnPlay
scene gameplay
wait 60
shot {out}/b-playing.png
quit
"""

SEARCH = """
scene menu
waitfor Editor
click Editor
waitfor OnlineLevels
click OnlineLevels
waitfor inputSearch
wait 30
click inputSearch
wait 2
type ramp j
wait 2
key Return
wait 60
waitfor Level1
shot {out}/b-search.png
quit
"""

# From the menu to A's own level's pop-up: My levels, Online levels, the Mine tab, its first level.
OPEN_OWN_LEVEL = """
scene menu
waitfor Editor
click Editor
waitfor OnlineLevels
click OnlineLevels
waitfor Tab5
wait 30
click Tab5
wait 60
waitfor Level1
click Level1
"""

# A opens the own level once the hold is over and claims; opened again, it offers no claim, and a
# second session of the game finds it claimed too.
CLAIM = OPEN_OWN_LEVEL + """waitfor btnClaim
wait 30
shot {out}/a-popup.png
click btnClaim
wait 90
shot {out}/a-claimed.png
click btnBack
wait 30
click Level1
waitfor btnPlay
wait 90
quit
"""

CLAIM_AGAIN = OPEN_OWN_LEVEL + """waitfor btnPlay
wait 90
shot {out}/a-popup-again.png
quit
"""


def fail(why):
    print("two players: " + why, file=sys.stderr)
    sys.exit(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, folder, database):
        self.folder, self.database = folder, database
        self.base = "http://127.0.0.1:%d" % free_port()
        args = [CLOUD, "--listen", self.base[len("http://"):], "--data", folder, "--coin-hold-seconds", str(HOLD_SECONDS)]
        if database:
            args += ["--database", database]
        self.log = open(os.path.join(folder, "server.txt"), "w")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        for _ in range(100):
            try:
                self.call("GET", "/v1/ping")
                break
            except (OSError, urllib.error.URLError):
                time.sleep(0.1)
        else:
            self.stop()
            fail("the cloud server did not start (see %s/server.txt)" % folder)
        self.admin = open(os.path.join(folder, "admin-token")).read().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        self.log.close()

    def call(self, method, path, body=None, token=None):
        request = urllib.request.Request(self.base + path, method=method)
        if token:
            request.add_header("Authorization", "Bearer " + token)
        data = None
        if body is not None:
            data = json.dumps(body).encode()
            request.add_header("Content-Type", "application/json")
        with urllib.request.urlopen(request, data=data, timeout=20) as answer:
            return json.loads(answer.read() or b"{}")

    def ids(self, query):
        return [d["id"] for d in self.call("GET", "/v1/levels?" + query)["documents"]]

    def command(self, *words):
        args = [CLOUD, "--data", self.folder] + (["--database", self.database] if self.database else []) + list(words)
        done = subprocess.run(args, capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            fail("wreckdoll-cloud %s failed: %s" % (" ".join(words), done.stderr))
        return done.stdout


def play(name, script, server, out, data):
    path = os.path.join(out, name + ".script")
    with open(path, "w") as f:
        f.write(script.format(out=out, level=LEVEL))
    trace = os.path.join(out, name + "-trace.txt")
    env = dict(os.environ, SDL_RENDER_DRIVER="software", WRECKDOLL_AUDIO="silent", WRECKDOLL_TRACE=trace)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    with open(os.path.join(out, name + ".txt"), "w") as log:
        done = subprocess.run([GAME, "--headless", "--frames", "4000", "--script", path, "--cloud", server.base,
                               "--data-dir", data], stdout=log, stderr=subprocess.STDOUT, env=env, timeout=90)
    if done.returncode != 0:
        fail("%s's game stopped with %d: %s" % (name, done.returncode, open(os.path.join(out, name + ".txt")).read()[-800:]))
    with open(trace) as f:
        return f.read().splitlines()


def coins(trace):
    last = [line for line in trace if " coins=" in line][-1]
    return int(last.split(" coins=")[1].split()[0])


def expect(what, got, want):
    if got != want:
        fail("%s: %r, expected %r" % (what, got, want))


def two_players(out, database):
    server = Server(out, database)
    try:
        a_data, b_data = os.path.join(out, "a"), os.path.join(out, "b")
        play("a-make", MAKE_LEVEL, server, out, a_data)
        # A has saved up for the 10,000 coins an upload holds.
        with sqlite3.connect(os.path.join(a_data, "prefs.db")) as prefs:
            prefs.execute("UPDATE prefs SET value = '20000' WHERE key = 'Coin'")
        trace = play("a-upload", UPLOAD, server, out, a_data)
        expect("A's coins after the upload", coins(trace), 10000)
        new = server.call("GET", "/v1/levels?list=new")["documents"]
        expect("levels under New after the upload", [d["fields"]["LevelName"] for d in new], [LEVEL])
        level = new[0]["id"]
        uploaded_at = time.time()
        try:
            server.call("POST", "/v1/levels/%s/claim" % level, {}, token=token_of(a_data))
            fail("the held coins were paid before the hold was over")
        except urllib.error.HTTPError as e:
            expect("a claim before the hold is over", e.code, 409)

        play("b-find", FIND_AND_PLAY, server, out, b_data)
        play("b-search", SEARCH, server, out, b_data)
        expect("the search for 'ramp j'", server.ids("list=search&q=ramp%20j"), [level])
        doc = server.call("GET", "/v1/levels/" + level)
        expect("plays", doc["fields"]["Popular"], 1)
        expect("votes", doc["votes"], 1)
        # The level starts as if 20 players had given 3 stars; B's 4 is the 21st vote.
        expect("rating", round(doc["fields"]["Rate"], 4), round((60 + 4) / 21, 4))
        expect("votes behind the rating", doc["fields"]["RateTime"], 21)
        expect("the Bayesian rating", round(doc["bayesianRate"], 4), round((60 + 4) / 21, 4))
        b_token = token_of(b_data)
        expect("B's vote", server.call("GET", "/v1/levels/" + level, token=b_token)["myVote"], 4)
        expect("B's favourites on the device", favourites_of(b_data), [level])

        time.sleep(max(0.0, uploaded_at + HOLD_SECONDS + 1 - time.time()))
        trace = play("a-claim", CLAIM, server, out, a_data)
        expect("A's coins after the claim", coins(trace), 20000)
        expect("a claim offered on the claimed level", "btnClaim@" in trace[-1], False)
        trace = play("a-claim-again", CLAIM_AGAIN, server, out, a_data)
        expect("A's coins in the next session", coins(trace), 20000)
        expect("a claim offered in the next session", "btnClaim@" in trace[-1], False)
        a_token = token_of(a_data)
        claim = server.call("GET", "/v1/levels/" + level, token=a_token)["claim"]
        expect("the claim", claim["claimed"], True)
        expect("a claim pressed once more through the API",
               server.call("POST", "/v1/levels/%s/claim" % level, {}, token=a_token), {"paid": False, "coins": 0})

        for i in range(5):
            reporter = server.call("POST", "/v1/documents/user", {"fields": {"PlayerName": "Reporter %d" % i}})["token"]
            answer = server.call("POST", "/v1/levels/%s/report" % level, {"reason": "broken"}, token=reporter)
            expect("hidden after report %d" % (i + 1), answer["hidden"], i == 4)
        for query in ("list=new", "list=best", "list=popular", "list=search&q=ramp"):
            expect("%s once reported by five" % query, server.ids(query), [])
        reports = server.command("reports")
        if level not in reports:
            fail("the operator's report list does not name the level: " + reports)
        server.command("restore-level", level)
        for query in ("list=new", "list=best", "list=popular", "list=search&q=ramp"):
            expect("%s after the restore" % query, server.ids(query), [level])
        doc = server.call("GET", "/v1/levels/" + level)
        expect("plays after the restore", doc["fields"]["Popular"], 1)
        expect("votes after the restore", doc["votes"], 1)
    finally:
        server.stop()


def prefs_value(data, key):
    with sqlite3.connect(os.path.join(data, "prefs.db")) as prefs:
        row = prefs.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
    return row[0] if row else None


def token_of(data):
    return prefs_value(data, "CloudDeviceToken")


def favourites_of(data):
    return [i for i in (prefs_value(data, "FavouriteDocumentIDList") or "").split("|") if i]


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    started = time.time()
    sqlite_out = os.path.join(OUT, "sqlite")
    os.makedirs(sqlite_out)
    two_players(sqlite_out, None)
    print("two players on SQLite: upload, find, search, play, rate, favour, claim once, reports, restore")
    base = os.environ.get("WRECKDOLL_TEST_PG")
    if base and not shutil.which("psql"):
        print("PostgreSQL part skipped: psql is not installed")
    elif base:
        schema = "two_players_" + uuid.uuid4().hex[:12]
        subprocess.run(["psql", base, "-qc", "CREATE SCHEMA " + schema], check=True)
        try:
            pg_out = os.path.join(OUT, "postgres")
            os.makedirs(pg_out)
            two_players(pg_out, base + ("&" if "?" in base else "?") + "options=-csearch_path%3D" + schema)
            print("two players on PostgreSQL: the same, every count exact")
        finally:
            subprocess.run(["psql", base, "-qc", "DROP SCHEMA %s CASCADE" % schema], check=False)
    else:
        print("PostgreSQL part skipped: WRECKDOLL_TEST_PG is not set")
    print("took %.0f s" % (time.time() - started))


main()
