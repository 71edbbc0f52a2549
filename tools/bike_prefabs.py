#!/usr/bin/env python3
"""Writes the four police bikes from one table: their tuning into content/prefabs/police_bike.prefab.json
(the Patrol bike, the model the others are built from) and the whole prefabs of the Interceptor, the
Enduro and the Superbike (content/prefabs/bike_*.prefab.json): the Patrol's rider, lights, sounds and
rig, with each bike's own tank, fairing, exhaust, wheels, size, stance, colours, engine sound and tuning.

The drive model is the same for every bike; what differs is content. Why the numbers are what they are
(a heavy body because the model brakes a coasting bike with 3000 on each wheel and pulls it out of the
air with 10,000; tyre stiffness where braking and cornering land) is told in docs/riding.md, with the
figures tests/bike/BikeFiguresTest.cpp measures for each bike.

    python3 tools/bike_prefabs.py && python3 tools/loadout_scenes.py
"""
import copy
import json
import os

import sys

sys.dont_write_bytecode = True  # no cache beside the tools
from loadout_scenes import OFFICER_KIT, kit_mesh, officer_outfits  # noqa: E402  the officers' looks
from scenegen import write_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, 'content', 'prefabs')
BASE = 'police_bike.prefab.json'

# Shared by all four unless a bike says otherwise.
COMMON = {
    'body': {'mass': 6600.0, 'drag': 0.015},
    'wheel': {'Radius': 0.3, 'Weight': 400.0, 'Distance': 0.25},
    'setting': {
        'springs': 700000, 'dampers': 90000, 'bikePower': 650, 'shiftPower': 850, 'brakePower': 20000,
        'stiffness': 2.4, 'slipBrake': 3, 'maxSteerAngle': 30, 'maxTurn': 2.2,
        'shiftUpRPM': 4700, 'shiftDownRPM': 1500, 'idleRPM': 700,
        'gears': [-10, 7, 4.8, 3.6, 2.8, 2.4],
        'LimitBackwardSpeed': 25,  # backing out of a corner, not racing backwards
        'shiftCentre': [0, -0.6, 0],
    },
}

BIKES = {
    'Patrol': {
        'file': BASE,
        'sound': 'patrol',
        'setting': {},
    },
    'Interceptor': {
        'file': 'bike_interceptor.prefab.json',
        'sound': 'interceptor',
        'setting': {'bikePower': 720, 'shiftPower': 1250, 'stiffness': 2.6, 'brakePower': 20500, 'maxTurn': 2.1,
                    'gears': [-10, 7, 4.5, 3.4, 2.7, 2.25]},
    },
    'Enduro': {
        'file': 'bike_enduro.prefab.json',
        'sound': 'enduro',
        'wheel': {'Radius': 0.34, 'Distance': 0.3},
        'setting': {'springs': 450000, 'dampers': 90000, 'stiffness': 3.1, 'brakePower': 23500, 'maxTurn': 2.35,
                    'shiftCentre': [0, -0.6, -0.15],
                    'gears': [-10, 7.4, 5.1, 3.9, 3.2, 2.85]},
    },
    'Superbike': {
        'file': 'bike_superbike.prefab.json',
        'sound': 'superbike',
        'setting': {'bikePower': 680, 'shiftPower': 900, 'brakePower': 22000, 'stiffness': 2.7, 'maxTurn': 2.05,
                    'gears': [-10, 7, 4.7, 3.4, 2.6, 2.05]},
    },
}

# ---- shapes: edits of the Patrol's parts, and parts of a bike's own ------------------------------

WHITE, BLACK, CHROME, GLASS = '#e8e8f0ff', '#101010ff', '#b8bcc6ff', '#2a3a4cff'


def mesh(name, prim, color, pos, scale, rot=None):
    o = {'name': name, 'position': pos, 'scale': scale,
         'components': [{'type': 'MeshRenderer', 'fields': {'primitive': prim, 'color': color}}]}
    if rot is not None:
        o['rotation'] = rot
    return o


SHAPES = {
    'Patrol': {},
    # long and low, a full black fairing with a screen, a gold tank, two chrome silencers
    'Interceptor': {
        'edit': {
            'MainBody/Frame': {'color': '#24262cff'},
            'MainBody/Fairing': {'color': '#24262cff', 'position': [0, 0.08, 0.58], 'scale': [0.48, 0.5, 0.46]},
            'MainBody/Tank': {'color': '#c8a020ff', 'position': [0, 0.08, 0.2], 'scale': [0.36, 0.28, 0.7]},
            'MainBody/Seat': {'position': [0, 0.0, -0.36]},
            'AxleBack/Fender': {'color': '#24262cff'},
        },
        'add': {
            'MainBody': [mesh('Screen', 'Box', GLASS, [0, 0.4, 0.66], [0.38, 0.03, 0.3], [-35, 0, 0]),
                         mesh('SilencerL', 'Cylinder', CHROME, [-0.19, -0.2, -0.5], [0.1, 0.26, 0.1], [80, 0, 0]),
                         mesh('SilencerR', 'Cylinder', CHROME, [0.19, -0.2, -0.5], [0.1, 0.26, 0.1], [80, 0, 0])],
        },
    },
    # tall and thin: long forks, big narrow wheels, a high seat, a number plate for a fairing,
    # a high pipe and a mudguard over the front wheel
    'Enduro': {
        'axle': {'AxleFront': [0, -0.6, 0.74], 'AxleBack': [0, -0.6, -0.7]},
        'edit': {
            'MainBody/Frame': {'color': '#f4f4f4ff', 'scale': [0.2, 0.3, 1.2]},
            'MainBody/Fairing': {'color': '#f4f4f4ff', 'position': [0, 0.24, 0.7], 'scale': [0.3, 0.32, 0.06]},
            'MainBody/Tank': {'color': '#e06a1aff', 'position': [0, 0.12, 0.22], 'scale': [0.24, 0.22, 0.46]},
            'MainBody/Seat': {'position': [0, 0.12, -0.25], 'scale': [0.22, 0.1, 0.82]},
            'MainBody/Engine': {'scale': [0.26, 0.26, 0.4]},
            'AxleFront/wheelFront/Tyre': {'scale': [0.68, 0.07, 0.68]},
            'AxleFront/wheelFront/Rim': {'scale': [0.46, 0.076, 0.46]},
            'AxleBack/wheelBack/Tyre': {'scale': [0.68, 0.08, 0.68]},
            'AxleBack/wheelBack/Rim': {'scale': [0.46, 0.086, 0.46]},
            'AxleFront/ForkL': {'position': [-0.08, 0.36, -0.07], 'scale': [0.045, 0.78, 0.045]},
            'AxleFront/ForkR': {'position': [0.08, 0.36, -0.07], 'scale': [0.045, 0.78, 0.045]},
            'AxleBack/Fender': {'color': '#e06a1aff', 'position': [0, 0.44, -0.12], 'scale': [0.14, 0.03, 0.55]},
        },
        'add': {
            'AxleFront': [mesh('Mudguard', 'Box', '#e06a1aff', [0, 0.42, 0.02], [0.13, 0.03, 0.5], [-6, 0, 0])],
            'MainBody': [mesh('Pipe', 'Cylinder', CHROME, [0.17, 0.02, -0.42], [0.08, 0.3, 0.08], [75, 0, 0]),
                         mesh('Guard', 'Box', '#303030ff', [0, -0.42, 0.05], [0.2, 0.03, 0.42])],
        },
    },
    # low and long: a red race fairing down to the engine, a tail cowl, a fat rear tyre, a
    # short silencer under the tail
    'Superbike': {
        'axle': {'AxleFront': [0, -0.5, 0.78], 'AxleBack': [0, -0.5, -0.74]},
        'edit': {
            'MainBody/Frame': {'color': '#f0f0f0ff'},
            'MainBody/Fairing': {'color': '#c01020ff', 'position': [0, 0.0, 0.5], 'scale': [0.44, 0.5, 0.62],
                                 'rotation': [-10, 0, 0]},
            'MainBody/Tank': {'color': '#c01020ff', 'position': [0, 0.1, 0.12], 'scale': [0.32, 0.24, 0.5]},
            'MainBody/Seat': {'position': [0, 0.08, -0.32], 'scale': [0.26, 0.1, 0.42]},
            'AxleBack/wheelBack/Tyre': {'scale': [0.62, 0.11, 0.62]},
            'AxleBack/Fender': {'color': '#c01020ff'},
        },
        'add': {
            'MainBody': [mesh('Screen', 'Box', GLASS, [0, 0.3, 0.72], [0.32, 0.03, 0.26], [-50, 0, 0]),
                         mesh('Tail', 'Box', '#c01020ff', [0, 0.16, -0.62], [0.26, 0.16, 0.36], [8, 0, 0]),
                         mesh('Silencer', 'Cylinder', CHROME, [0.16, -0.1, -0.5], [0.11, 0.2, 0.11], [70, 0, 0])],
        },
    },
}


def child(node, path):
    for part in path.split('/'):
        node = next(c for c in node.get('children', []) if c['name'] == part)
    return node


def component(node, ctype):
    return next(c for c in node['components'] if c['type'] == ctype)


def merged(bike):
    out = copy.deepcopy(COMMON)
    for k in ('body', 'wheel', 'setting'):
        out[k].update(BIKES[bike].get(k, {}))
    return out


def tune(root, bike):
    t = merged(bike)
    component(root, 'Rigidbody')['fields'].update(t['body'])
    bc = component(root, 'BikeControl')['fields']
    bc['bikeWheels']['setting'].update(t['wheel'])
    bc['bikeSetting'].update(t['setting'])
    key = BIKES[bike]['sound']
    sounds = child(root, 'Sounds')
    for layer in ('Idle', 'Low', 'High'):
        component(child(sounds, layer + 'Engine'), 'AudioSource')['fields']['clip'] = \
            ('sounds/engine_%s.wav' % layer.lower() if key == 'patrol' else 'sounds/engine_%s_%s.wav' % (key, layer.lower()))


def shape(root, bike):
    s = SHAPES[bike]
    for name, pos in s.get('axle', {}).items():
        child(root, name)['position'] = pos
    for path, edit in s.get('edit', {}).items():
        node = child(root, path)
        for k in ('position', 'scale', 'rotation'):
            if k in edit:
                node[k] = edit[k]
        if 'color' in edit:
            component(node, 'MeshRenderer')['fields']['color'] = edit['color']
    for path, parts in s.get('add', {}).items():
        node = child(root, path)
        node['children'] = [c for c in node.get('children', []) if c['name'] not in {p['name'] for p in parts}]
        node['children'] += copy.deepcopy(parts)


# The rider's meshes and what each one wears; the officers' colours are the character screen's.
RIDER_PARTS = [
    ('Torso/Jacket', 'jacket'), ('Torso/Vest', 'vest'), ('Head/Helmet', 'helmet'), ('Head/Stripe', 'stripe'),
    ('UpperArmL/Sleeve', 'jacket'), ('UpperArmR/Sleeve', 'jacket'), ('LowerArmL/Sleeve', 'jacket'),
    ('LowerArmR/Sleeve', 'jacket'), ('LowerArmL/HandL/Glove', 'gloves'), ('LowerArmR/HandR/Glove', 'gloves'),
    ('Pelvis/Hips', 'trousers'), ('UpperLegL/Trousers', 'trousers'), ('UpperLegR/Trousers', 'trousers'),
    ('LowerLegL/Boot', 'boots'), ('LowerLegR/Boot', 'boots'),
]


def dress(root):
    """The rider wears the chosen officer's colours, build and kit: every officer's own pieces hang
    on the rider's meshes, and his OfficerLook shows the chosen officer's alone."""
    rider = child(root, 'MainBody/Rider')
    parts = [{'renderer': {'ref': './MainBody/Rider/' + path, 'component': 'MeshRenderer'}, 'role': role}
             for path, role in RIDER_PARTS]
    for number, kit in enumerate(OFFICER_KIT, start=1):
        for path in kit.get('rider_own', []):
            for p in parts:
                if p['renderer']['ref'] == './MainBody/Rider/' + path:
                    p['officer'] = number
            if not any(p['renderer']['ref'] == './MainBody/Rider/' + path for p in parts):
                parts.append({'renderer': {'ref': './MainBody/Rider/' + path, 'component': 'MeshRenderer'},
                              'role': '', 'officer': number})
    # the pieces of the last writing go first
    def strip(node):
        node['children'] = [c for c in node.get('children', []) if not c['name'].startswith('Kit')]
        for c in node['children']:
            strip(c)
    strip(rider)
    for number, kit in enumerate(OFFICER_KIT, start=1):
        for path, pieces in kit['rider'].items():
            node = child(rider, path)
            for n, prim, color, pos, scale in pieces:
                name = '%s%d' % (n, number)
                node.setdefault('children', []).append(kit_mesh(name, prim, color, pos, scale))
                parts.append({'renderer': {'ref': './MainBody/Rider/%s/%s' % (path, name), 'component': 'MeshRenderer'},
                              'role': '', 'officer': number})
    look = {'type': 'OfficerLook', 'fields': {'parts': parts, 'outfits': officer_outfits()}}
    rider['components'] = [c for c in rider['components'] if c['type'] != 'OfficerLook'] + [look]


def write(path, doc):
    write_json(path, doc, indent=2)


def main():
    base_path = os.path.join(PREFABS, BASE)
    base = json.load(open(base_path))
    tune(base['root'], 'Patrol')
    dress(base['root'])
    write(base_path, base)
    for bike, b in BIKES.items():
        if b['file'] == BASE:
            continue
        doc = copy.deepcopy(base)
        doc['prefab'] = bike
        doc['root']['name'] = bike
        shape(doc['root'], bike)
        tune(doc['root'], bike)
        write(os.path.join(PREFABS, b['file']), doc)


if __name__ == '__main__':
    main()
