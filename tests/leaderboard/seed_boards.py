#!/usr/bin/env python3
"""Puts players and scores on a running wreckdoll-cloud through its API, as games would, and gives a
game's data folder a profile of its own (its id and device token in the preference store).

  seed_boards.py URL profile DATA_DIR NAME FLAG        the game in DATA_DIR gets a profile
  seed_boards.py URL players SEASON LEVEL N [FIRST]    N other players with scores on LEVEL
  seed_boards.py URL score TOKEN USER SEASON LEVEL SCORE RUN   one run of a player on both boards
  seed_boards.py URL close SEASON ADMIN_TOKEN           the admin closes the season
"""
import json
import sqlite3
import sys
import urllib.parse
import urllib.request

NAMES = ["Mika", "Rosa", "Tomasz", "Aiko", "Lena", "Omar", "Ines", "Kofi", "Sven", "Priya", "Diego", "Yara",
         "Jonas", "Noor", "Felix", "Amara", "Ivan", "Chloe", "Ravi", "Elif"]
FLAGS = ["pl", "es", "jp", "de", "fr", "eg", "br", "gh", "se", "in", "mx", "tr", "nl", "ae", "at", "ng"]


def call(url, method, path, body=None, token=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(url + path, data=data, method=method)
    request.add_header("Content-Type", "application/json")
    if token:
        request.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(request, timeout=20) as answer:
        return json.loads(answer.read() or b"{}")


def new_player(url, name, flag):
    made = call(url, "POST", "/v1/documents/user", {"fields": {"PlayerName": name, "CountryFlagId": flag}})
    return made["id"], made["token"]


def score(url, token, user, season, level, value, run):
    def board(kind):
        return "/v1/documents/leadearboard/data/season%d/%s/%s/%s" % (season, kind, urllib.parse.quote(level), user)
    call(url, "PATCH", board("top_score"),
         {"createIfMissing": True, "transforms": [{"op": "maximum", "field": "Score", "value": value}]}, token)
    call(url, "PATCH", board("total_score"),
         {"createIfMissing": True,
          "transforms": [{"op": "increment", "field": "Score", "value": value, "runId": run}]}, token)


def main(argv):
    url, what = argv[1], argv[2]
    if what == "profile":
        data, name, flag = argv[3], argv[4], argv[5]
        user, token = new_player(url, name, flag)
        db = sqlite3.connect(data + "/prefs.db")
        db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")
        for key, value in (("UserDocumentIdFireStore", user), ("CloudDeviceToken", token), ("UserName", name),
                           ("UserCountryFlagId", flag)):
            db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, 3, ?)", (key, value))
        db.commit()
        print(user, token)
    elif what == "players":
        season, level, count = int(argv[3]), argv[4], int(argv[5])
        first = int(argv[6]) if len(argv) > 6 else 90000
        for i in range(count):
            user, token = new_player(url, NAMES[i % len(NAMES)], FLAGS[i % len(FLAGS)])
            value = first - i * 4321
            score(url, token, user, season, level, value, "seed-%s-%d" % (user[:8], i))
            score(url, token, user, season, level, value // 3, "seed-%s-%d-b" % (user[:8], i))
    elif what == "score":
        score(url, argv[3], argv[4], int(argv[5]), argv[6], int(argv[7]), argv[8])
    elif what == "close":
        print(json.dumps(call(url, "POST", "/v1/admin/close-season", {"season": int(argv[3])}, argv[4])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
