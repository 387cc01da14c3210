#!/usr/bin/env python3
"""Online load: ROOMS rooms of PLAYERS headless games each on one local room server, one match
per room (the multiplayer race on a short one-lap oval). Prints each game's CPU, the server's
CPU and the bytes per second each game sent and received during its match.

usage: bench/app/online_rooms.py BUILD_DIR [ROOMS] [PLAYERS]   (a Release build)"""
import json, os, re, socket, subprocess, sys, tempfile, time

build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
rooms = int(sys.argv[2]) if len(sys.argv) > 2 else 4
players = int(sys.argv[3]) if len(sys.argv) > 3 else 4
here = os.path.dirname(os.path.abspath(__file__))
game = os.path.join(build, "app/gravelmaw/gravelmaw")
roomd = os.path.join(build, "app/gravelmaw-roomd/gravelmaw-roomd")

def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port

work = tempfile.mkdtemp(prefix="gravelmaw-online-bench-")
content = os.path.join(work, "content")
os.makedirs(content)
track = json.load(open(os.path.join(here, "../../content/data/stadium.json")))
track.update({"laps": 1, "waypointsPerLap": 8, "centerLine": {"stadium": {"straight": 70, "radius": 28}}})
# every track the online rotation loads is the same short oval, whichever arena a room gets
for file in ("stadium.json", "docks.json", "summit.json", "canyon.json"):
    json.dump(track, open(os.path.join(content, file), "w"))
env = dict(os.environ, GRAVELMAW_CONTENT_DIR=content)

address = "127.0.0.1:%d" % free_port()
server = subprocess.Popen([roomd, "--listen", address, "--quiet"], stdout=subprocess.DEVNULL)
time.sleep(0.3)
games = []
for r in range(rooms):
    for p in range(players):
        name = "R%dP%d" % (r + 1, p + 1)
        data = os.path.join(work, name)
        out = open(os.path.join(work, name + ".log"), "w")
        games.append((name, out.name, subprocess.Popen(
            [game, "--headless", "--mode", "multiplayer-race", "--name", name, "--server", address,
             "--data-dir", data, "--seed", str(len(games) + 1)], stdout=out, stderr=subprocess.STDOUT, env=env)))
        # the room's first player makes the room; the others then find it
        time.sleep(1.0 if p == 0 else 0.2)

rows = []
for name, log, proc in games:
    _, status, usage = os.wait4(proc.pid, 0)
    text = open(log).read()
    m = re.search(r"network in the match: sent (\d+) B, received (\d+) B in ([0-9.]+) s", text)
    wall = re.search(r"wall time ([0-9.]+) s", text)
    sent, received, seconds = (int(m[1]), int(m[2]), float(m[3])) if m else (0, 0, 1)
    rows.append((name, usage.ru_utime + usage.ru_stime, float(wall[1]) if wall else 0, sent / seconds, received / seconds,
                 "ok" if os.waitstatus_to_exitcode(status) == 0 and m else "FAILED"))
server.terminate()
_, _, usage = os.wait4(server.pid, 0)

print("%-6s %9s %8s %11s %11s" % ("game", "CPU s", "wall s", "sent B/s", "recv B/s"))
for name, cpu, wall, up, down, ok in rows:
    print("%-6s %9.2f %8.1f %11.0f %11.0f %s" % (name, cpu, wall, up, down, ok))
n = len(rows)
print("mean   %9.2f %8.1f %11.0f %11.0f" % (sum(r[1] for r in rows) / n, sum(r[2] for r in rows) / n,
                                           sum(r[3] for r in rows) / n, sum(r[4] for r in rows) / n))
print("server CPU %.2f s for %d rooms x %d games" % (usage.ru_utime + usage.ru_stime, rooms, players))
