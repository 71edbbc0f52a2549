#!/usr/bin/env python3
"""Writes the test city the vehicle tests and benchmarks drive in: its road graph
(content/world/testcity.roads.json) and its scene (content/scenes/TestCity.scene.json), from one
description, so the two always agree.

The city: a loop of 200 × 120 m with cut corners, a street across its middle (two T junctions), a
ramp up to a 1.2-m deck and down again on the west side, and a dead end off the east side that ends
at a wall. Roads are 10 m wide, one 3.5-m lane each way.

    python3 tools/test_city.py
"""
import argparse
import math
import os

from scenegen import write_json

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GROUND = 8
WIDTH = 10.0
ASPHALT = '#3a3b40ff'

NODES = [
    ('SW', -85, 0, -60), ('J1', 0, 0, -60), ('SE', 85, 0, -60), ('ES', 100, 0, -45), ('EM', 100, 0, 0),
    ('EN', 100, 0, 45), ('NE', 85, 0, 60), ('J2', 0, 0, 60), ('NW', -85, 0, 60), ('WN', -100, 0, 45),
    ('W4', -100, 0, 20), ('W3', -100, 1.2, 8), ('W2', -100, 1.2, -8), ('W1', -100, 0, -20), ('WS', -100, 0, -45),
    ('DE', 160, 0, 0),
]
LOOP = ['SW', 'J1', 'SE', 'ES', 'EM', 'EN', 'NE', 'J2', 'NW', 'WN', 'W4', 'W3', 'W2', 'W1', 'WS']
EDGES = [(LOOP[i], LOOP[(i + 1) % len(LOOP)], 14.0) for i in range(len(LOOP))]
EDGES += [('J1', 'J2', 12.0), ('EM', 'DE', 10.0)]


def r3(v):
    return [round(float(x), 3) for x in v]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', default=ROOT, help='write under this folder instead of the repository (checks)')
    out = ap.parse_args().out
    pos = {n: (x, y, z) for n, x, y, z in NODES}
    graph = {
        'name': 'testcity',
        'nodes': [{'id': n, 'position': r3([x, y, z])} for n, x, y, z in NODES],
        'edges': [{'from': a, 'to': b, 'twoWay': True, 'lanes': 1, 'laneWidth': 3.5, 'width': WIDTH,
                   'speedLimit': v} for a, b, v in EDGES],
    }
    objects = [
        {'name': 'Sun', 'rotation': [50, -30, 0], 'components': [
            {'type': 'Light', 'fields': {'type': 'Directional', 'intensity': 1.1}}]},
        {'name': 'Roads', 'components': [{'type': 'RoadNetwork', 'fields': {'file': 'world/testcity.roads.json'}}]},
        {'name': 'Ground', 'tag': 'grass', 'layer': GROUND, 'position': [0, -0.53, 0], 'scale': [600, 1, 400],
         'components': [{'type': 'BoxCollider'}, {'type': 'MeshRenderer', 'fields': {
             'primitive': 'Box', 'color': '#5a7a48ff', 'castShadows': False}}]},
    ]
    roads = []
    for a, b, _ in EDGES:
        (ax, ay, az), (bx, by, bz) = pos[a], pos[b]
        dx, dy, dz = bx - ax, by - ay, bz - az
        flat = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, flat))
        sloped = abs(dy) > 1e-6
        raised = ay > 0 and not sloped
        length = math.hypot(flat, dy) + (0 if sloped or raised else WIDTH)
        thick = 1.0 + (ay if raised else 0)
        # The top face runs through both nodes; the box hangs below it.
        c = ((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2)
        n_y = math.cos(math.radians(pitch))
        n_f = math.sin(math.radians(pitch))
        # Local up of the pitched box in world terms: (sin(yaw)*n_f', n_y, cos(yaw)*n_f').
        up = (math.sin(math.radians(yaw)) * n_f, n_y, math.cos(math.radians(yaw)) * n_f)
        centre = [c[0] - up[0] * thick / 2, c[1] - up[1] * thick / 2, c[2] - up[2] * thick / 2]
        roads.append({'name': 'Road%s%s' % (a, b), 'tag': 'street', 'layer': GROUND, 'position': r3(centre),
                      'rotation': r3([pitch, yaw, 0]), 'scale': r3([WIDTH, thick, length]),
                      'components': [{'type': 'BoxCollider'}, {'type': 'MeshRenderer', 'fields': {
                          'primitive': 'Box', 'color': ASPHALT, 'castShadows': False}}]})
    objects.append({'name': 'Streets', 'children': roads})
    objects.append({'name': 'DeadEndWall', 'position': [166, 1, 0], 'scale': [1, 2, 12], 'components': [
        {'type': 'BoxCollider'}, {'type': 'MeshRenderer', 'fields': {'primitive': 'Box', 'color': '#8c5a48ff'}}]})
    blocks = []
    for i, (x, z, w, d, h) in enumerate([(-50, -25, 50, 30, 12), (50, -25, 50, 30, 18), (-50, 28, 50, 30, 9),
                                         (50, 28, 50, 30, 24), (130, 30, 30, 30, 15), (130, -30, 30, 30, 12)]):
        blocks.append({'name': 'Block%d' % i, 'position': r3([x, h / 2, z]), 'scale': r3([w, h, d]), 'components': [
            {'type': 'BoxCollider'}, {'type': 'MeshRenderer', 'fields': {'primitive': 'Box', 'color': '#9c9c9cff'}}]})
    objects.append({'name': 'Buildings', 'children': blocks})
    # Fighters walk the mesh that `sirencity navmesh build scenes/TestCity.scene.json nav/TestCity.nav`
    # makes from these colliders.
    objects.append({'name': 'Navigation', 'components': [
        {'type': 'NavMeshSurface', 'fields': {'file': 'nav/TestCity.nav'}}]})
    scene = {'scene': 'TestCity', 'objects': objects}

    for rel, doc in (('content/world/testcity.roads.json', graph), ('content/scenes/TestCity.scene.json', scene)):
        write_json(os.path.join(out, rel), doc, root=out)


if __name__ == '__main__':
    main()
