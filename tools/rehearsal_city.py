#!/usr/bin/env python3
"""Writes content/prefabs/rehearsal_city.prefab.json: the streets, markings and buildings the level
fixture's levels are played in. Each level's block lies 100 m along x from the last (its spawn at
x, 0, 0 facing +z), with a street up the block and one avenue crossing all of them at z = 70.
Streets are tagged "street" and carry colliders on the Ground layer; buildings are solid.
The random layout is seeded, so a run writes the same file again.

    python3 tools/rehearsal_city.py
"""
import functools
import os
import random

import scenegen
from scenegen import ROOT, write_json

rnd = random.Random(7)
GROUND = 8
# Millimetres are enough for a street.
mesh = functools.partial(scenegen.mesh, digits=3)
group = functools.partial(scenegen.group, digits=3)


def r2(v):
    return scenegen.rounded(v, 3)


LEVEL_X = {'L1': 0, 'L2': 100, 'L3': 200, 'L4': 300, 'L5': 400, 'L6': 500, 'L7': 600, 'L8': 700,
           'M1': 1000, 'M2': 1100, 'M3': 1200, 'M4': 1300}
ROAD_W = 12.0  # each street; the avenue is AVE_W wide
AVE_Z, AVE_W = 70.0, 28.0
Z0, Z1 = -190.0, 190.0
ASPHALT, LINE, YELLOW = '#3a3b40ff', '#e6e6dcff', '#e8c030ff'


def street_cx(name, x):
    # Levels 3 and 4 keep their walls on the pavement: the one wall at the kerb, the alley
    # between the kerb wall and the building line.
    return {'L3': x - 5.5, 'L4': x - 7.7}.get(name, x + 3)


streets = []
# The avenue crossing every block, and one street up each level's block.
streets.append(mesh('Avenue', 'Box', ASPHALT, pos=[650, -0.49, AVE_Z], scale=[2000, 1, AVE_W], tag='street',
                    layer=GROUND, collider=True, shadows=False))
for name, x in LEVEL_X.items():
    cx = street_cx(name, x)
    streets.append(mesh('Street' + name, 'Box', ASPHALT, pos=[cx, -0.49, 0], scale=[ROAD_W, 1, Z1 - Z0],
                        tag='street', layer=GROUND, collider=True, shadows=False))

marks = []
for name, x in LEVEL_X.items():
    cx = street_cx(name, x)
    kids = []
    # dashed centre line, solid edge lines, stopping at the avenue
    z = Z0 + 2
    k = 0
    while z < Z1 - 4:
        if not (AVE_Z - AVE_W / 2 - 4 < z < AVE_Z + AVE_W / 2 + 1):
            kids.append(mesh('Dash%d' % k, 'Box', LINE, pos=[cx, 0.015, z + 1.5], scale=[0.15, 0.01, 3], shadows=False))
            k += 1
        z += 9
    for side, ex in (('L', cx - ROAD_W / 2 + 0.4), ('R', cx + ROAD_W / 2 - 0.4)):
        a0, a1 = Z0, AVE_Z - AVE_W / 2
        kids.append(mesh('Edge%sSouth' % side, 'Box', LINE, pos=[ex, 0.015, (a0 + a1) / 2], scale=[0.15, 0.01, a1 - a0],
                         shadows=False))
        b0, b1 = AVE_Z + AVE_W / 2, Z1
        kids.append(mesh('Edge%sNorth' % side, 'Box', LINE, pos=[ex, 0.015, (b0 + b1) / 2], scale=[0.15, 0.01, b1 - b0],
                         shadows=False))
    # zebra crossings on both sides of the avenue
    for side, zc in (('South', AVE_Z - AVE_W / 2 - 2.2), ('North', AVE_Z + AVE_W / 2 + 2.2)):
        for i in range(6):
            sx = cx - ROAD_W / 2 + 1.2 + i * 1.9
            kids.append(mesh('Zebra%s%d' % (side, i), 'Box', LINE, pos=[sx, 0.015, zc], scale=[0.9, 0.01, 3],
                             shadows=False))
    marks.append(group('Marks' + name, kids))
# the avenue's double yellow line and edges
marks.append(group('MarksAvenue', [
    mesh('Yellow1', 'Box', YELLOW, pos=[650, 0.015, AVE_Z - 0.15], scale=[2000, 0.01, 0.12], shadows=False),
    mesh('Yellow2', 'Box', YELLOW, pos=[650, 0.015, AVE_Z + 0.15], scale=[2000, 0.01, 0.12], shadows=False),
]))

# Buildings along both sides of each street, leaving the avenue free.
FACADES = ['#b8a58cff', '#9c9c9cff', '#a8643cff', '#c8c0b0ff', '#7a8088ff', '#d0b080ff', '#8c5a48ff', '#6e7c70ff']
GLASS = '#2c3848ff'
blocks = []
for name, x in LEVEL_X.items():
    kids = []
    cx = street_cx(name, x)
    for side in (-1, 1):
        face = cx + side * (ROAD_W / 2 + 4)  # 4 m of pavement
        for (za, zb) in ((-70.0, AVE_Z - AVE_W / 2 - 6), (AVE_Z + AVE_W / 2 + 6, 190.0)):
            z = za
            while z < zb - 8:
                length = min(rnd.uniform(14, 26), zb - z)
                depth = rnd.uniform(14, 22)
                height = rnd.choice([9, 12, 15, 18, 24, 30, 36])
                bx = face + side * depth / 2
                bz = z + length / 2
                col = rnd.choice(FACADES)
                n = len(kids)
                # a glass band per floor on the street side
                bands = []
                floors = int(height // 3)
                for f in range(1, floors):
                    bands.append(mesh('Windows%d' % f, 'Box', GLASS,
                                      pos=[-side * 0.5, -0.5 + (f * 3 - 1.0) / height, 0],
                                      scale=[0.02, 1.3 / height, 0.86], shadows=False))
                kids.append(mesh('Building%d' % n, 'Box', col, pos=[bx, height / 2, bz], scale=[depth, height, length],
                                 layer=GROUND, collider=True, children=bands))
                z += length + rnd.uniform(2, 5)
    blocks.append(group('Block' + name, kids))
CITY_PREFAB = 'prefabs/rehearsal_city.prefab.json'
city_root = {'name': 'RehearsalCity',
             'children': [group('Streets', streets), group('Markings', marks), group('Buildings', blocks)]}
write_json(os.path.join(ROOT, 'content', CITY_PREFAB), {'prefab': 'RehearsalCity', 'root': city_root})

# The road graph of these streets for the AI drivers (format: docs/road-graph.md). Each street has
# nodes at its south end, its middle, the avenue junction and its north end; the avenue joins the
# junctions from one end of the city to the other.
ROADS = 'world/rehearsal.roads.json'
nodes, edges = [], []
order = sorted(LEVEL_X.items(), key=lambda kv: street_cx(kv[0], kv[1]))
for name, x in order:
    cx = street_cx(name, x)
    for suffix, z in (('S', Z0 + 6), ('M', 0.0), ('J', AVE_Z), ('N', Z1 - 6)):
        nodes.append({'id': name + suffix, 'position': r2([cx, 0, z])})
    for a, b in (('S', 'M'), ('M', 'J'), ('J', 'N')):
        edges.append({'from': name + a, 'to': name + b, 'twoWay': True, 'lanes': 1, 'laneWidth': 3.5,
                      'width': ROAD_W, 'speedLimit': 14})
ends = (street_cx(order[0][0], order[0][1]) - 40, street_cx(order[-1][0], order[-1][1]) + 40)
nodes.append({'id': 'AvenueW', 'position': r2([ends[0], 0, AVE_Z])})
nodes.append({'id': 'AvenueE', 'position': r2([ends[1], 0, AVE_Z])})
chain = ['AvenueW'] + [name + 'J' for name, _ in order] + ['AvenueE']
for a, b in zip(chain, chain[1:]):
    edges.append({'from': a, 'to': b, 'twoWay': True, 'lanes': 2, 'laneWidth': 3.5, 'width': AVE_W,
                  'speedLimit': 17})
write_json(os.path.join(ROOT, 'content', ROADS), {'name': 'rehearsal', 'nodes': nodes, 'edges': edges})
