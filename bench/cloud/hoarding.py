#!/usr/bin/env python3
# What hoarding costs one wreckdoll-cloud process (SQLite, default limits), all on loopback and
# bounded: its memory while 2,560 connections from 10 addresses each hold a JSON body one byte
# short, and how many of 60 pings are answered beside 10,000 idle connections from 51 addresses
# and beside 256 idle ones from the pinging address itself. Figures in bench/README.md.
#
#   bench/cloud/hoarding.py build/load/server/wreckdoll-cloud
import http.client, shutil, socket, subprocess, sys, tempfile, time
exe = sys.argv[1]
probe = socket.socket(); probe.bind(("127.0.0.1", 0)); port = probe.getsockname()[1]; probe.close()
data = tempfile.mkdtemp()
srv = subprocess.Popen([exe, "--listen", f"127.0.0.1:{port}", "--data", data, "--no-season-timer"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def rss():
    for line in open(f"/proc/{srv.pid}/status"):
        if line.startswith("VmRSS:"): return int(line.split()[1]) / 1024
def ping(source):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=2, source_address=(source, 0))
    try:
        c.request("GET", "/v1/ping"); return c.getresponse().status
    except OSError: return 0
    finally: c.close()
for _ in range(100):
    if ping("127.0.0.1") == 200: break
    time.sleep(0.05)
print(f"idle server: {rss():.0f} MiB")
# Bodies one byte short: 256 per address from 10 addresses.
size = 256 * 1024 - 1
body = b"{" + b" " * (size - 2)
held, busy = [], 0
for a in range(10):
    for i in range(256):
        s = socket.socket(); s.bind((f"127.0.9.{a+1}", 0)); s.connect(("127.0.0.1", port))
        s.sendall(b"POST /v1/analytics HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: %d\r\n\r\n" % size + body)
        held.append(s)
time.sleep(2)
for s in held:
    s.setblocking(False)
    try:
        if b" 503 " in s.recv(200): busy += 1
    except OSError: pass
print(f"2,560 bodies one byte short from 10 addresses: {rss():.0f} MiB, {busy} answered 503")
for s in held: s.close()
time.sleep(1)
# 10,000 idle connections from 51 addresses, then 60 pings from another.
idle = []
for a in range(51):
    for i in range(196):
        if len(idle) >= 10000: break
        s = socket.socket(); s.bind((f"127.0.8.{a+1}", 0))
        try: s.connect(("127.0.0.1", port)); idle.append(s)
        except OSError: s.close()
time.sleep(0.5)
answered = sum(ping("127.0.7.1") == 200 for _ in range(60))
print(f"{len(idle)} idle connections from 51 addresses: {answered} of 60 pings answered")
for s in idle: s.close()
# 256 idle from one address, then a player behind it.
idle = []
for i in range(256):
    s = socket.socket(); s.bind(("127.0.6.1", 0)); s.connect(("127.0.0.1", port)); idle.append(s)
time.sleep(0.5)
answered = sum(ping("127.0.6.1") == 200 for _ in range(60))
print(f"256 idle connections from one address: {answered} of 60 pings from that address answered")
for s in idle: s.close()
srv.terminate(); srv.wait()
shutil.rmtree(data, ignore_errors=True)
