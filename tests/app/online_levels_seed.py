#!/usr/bin/env python3
"""Puts online levels on a running wreckdoll-cloud as players of the game would: each level by its
own player (a profile, its two files, then its document), with plays and votes from others.
Usage: online_levels_seed.py BASE_URL ASSETS_DIR COUNT"""
import json
import sys
import urllib.request
import uuid

base, assets, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
NAMES = ["Saw Alley", "Ramp Jump", "Bounce House", "Piston Party", "Brick Drop", "Spike Valley", "TNT Canyon",
         "Crane Fall", "Pin Smash"]
PICTURES = ["brick-ramp", "bouncer-park", "bowling-alley"]


def call(method, path, body=None, token=None, data=None, content_type="application/json"):
    request = urllib.request.Request(base + path, method=method)
    if token:
        request.add_header("Authorization", "Bearer " + token)
    if body is not None:
        data = json.dumps(body).encode()
    if data is not None:
        request.add_header("Content-Type", content_type)
    with urllib.request.urlopen(request, data=data, timeout=20) as answer:
        return json.loads(answer.read() or b"{}")


def player(name):
    answer = call("POST", "/v1/documents/user", {"fields": {"PlayerName": name, "CountryFlagId": "fr"}})
    return answer["token"]


level_bytes = open(assets + "/demo-levels/Demo Saw Run.lvl", "rb").read()
voters = [player("Voter %d" % i) for i in range(3)]
for i in range(count):
    token = player("Maker %d" % i)
    level_id = str(uuid.uuid4())
    folder = "level_editor/" + level_id
    name = NAMES[i % len(NAMES)] + ("" if i < len(NAMES) else " %d" % i)
    meta = urllib.request.quote(json.dumps([["LevelName", name], ["Owner", "Maker %d" % i], ["ID", level_id]]))
    picture = open(assets + "/pictures/levels/%s.png" % PICTURES[i % len(PICTURES)], "rb").read()
    call("PUT", "/v1/files/" + folder + "/level_data.lvl?metadata=" + meta, token=token, data=level_bytes,
         content_type="level/online_level")
    call("PUT", "/v1/files/" + folder + "/level_image.png?metadata=" + meta, token=token, data=picture,
         content_type="image/png")
    call("PUT", "/v1/documents/" + folder, {"fields": {
        "LevelDataLocation": folder, "LevelName": name, "Owner": "Maker %d" % i, "Rate": 3.0, "RateTime": 20,
        "Popular": 0, "Time": {"$timestamp": {"seconds": 1798000000 + i * 60, "nanos": 0}}}}, token=token)
    for v, voter in enumerate(voters[: i % 4]):
        call("PATCH", "/v1/documents/" + folder, {"transforms": [{"op": "vote", "value": 1 + (i + v) % 5},
                                                                 {"op": "increment", "field": "Popular", "value": 1}]},
             token=voter)
    print(level_id)
