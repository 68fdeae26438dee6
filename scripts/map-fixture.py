#!/usr/bin/env python3
"""Writes a made-up map script for the map window's screenshots: a few
compounds of buildings, props and vehicles, each object with its heading,
trees around them, the playable area and some ambient sounds.
Usage: scripts/map-fixture.py OUT.con"""
import math
import random
import sys

random.seed(27)
lines = ["rem A made-up valley for the map window's pictures"]
kinds = ["Buildings/Bunker_A", "Props/Crate_small", "Props/Fence_long", "Vehicles/Jeep", "Props/Barrel"]
# Each compound with the heading its buildings face (the first number of
# "Object.rotation", degrees clockwise seen from above), some of them a
# quarter turn off it; derived from the counts, so the places stay as they were.
compounds = [(-420, 310, 70, 30), (260, 180, 90, -75), (40, -330, 60, 0), (520, -240, 50, 135)]
for cx, cz, radius, heading in compounds:
    lines.append("rem A compound")
    for i in range(28):
        angle, r = random.uniform(0, 2 * math.pi), radius * math.sqrt(random.random())
        lines.append("Object.create " + random.choice(kinds))
        lines.append("Object.absolutePosition %.2f/%.2f/%.2f"
                     % (cx + r * math.cos(angle), 40 + random.uniform(-3, 3), cz + r * math.sin(angle)))
        turned = (heading + 90 * (i % 3 == 0) + 180) % 360 - 180
        lines.append("Object.rotation %g/0/0" % turned)
lines.append("rem The woods")
for i in range(160):
    lines.append("Object.create StaticObjects/Tree_Pine_02")
    lines.append("Object.absolutePosition %.2f/55/%.2f" % (random.uniform(-780, 780), random.uniform(-600, 600)))
    lines.append("Object.rotation %d/0/0" % (i * 37 % 360 - 179))
lines += ["rem The playable area", "CombatArea.create valley"]
for x, z in [(-800, -620), (650, -640), (820, -100), (760, 620), (-300, 640), (-820, 420)]:
    lines.append("CombatArea.addAreaPoint %d/%d" % (x, z))
lines.append("rem Ambient sounds")
for x, z in [(-420, 310), (260, 180), (600, 500), (-600, -400)]:
    lines.append("ObjectTemplate.create SoundSource wind_%d" % (x + 1000))
    lines.append("ObjectTemplate.position %d/50/%d" % (x, z))
with open(sys.argv[1], "wb") as out:
    out.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
