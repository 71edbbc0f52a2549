#!/usr/bin/env python3
"""Writes the gangster vehicles' prefabs (content/prefabs/): car, van, bus and quad, each a rigid body
on four (the bus six) of our suspension wheels with a VehicleController tuned for its kind, an
AIDriver, wear and smoke (VehicleDamage), and a body made of primitives whose wheels turn and steer.
The wheel tops are placed so that each body rests on its springs at the height the levels put it
(`rest`, the root's height over the road).

    python3 tools/vehicle_prefabs.py
"""
import argparse
import math
import os

from scenegen import write_json

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
G = 9.81
VEHICLE_LAYER = 9


def r3(v):
    return [round(float(x), 4) for x in v]


def box(name, pos, scale, color, rot=None, shadows=None, unlit=False, prim='Box'):
    o = {'name': name, 'position': r3(pos), 'scale': r3(scale)}
    if rot is not None:
        o['rotation'] = r3(rot)
    f = {'primitive': prim, 'color': color}
    if shadows is not None:
        f['castShadows'] = shadows
    if unlit:
        f['unlit'] = True
    o['components'] = [{'type': 'MeshRenderer', 'fields': f}]
    return o


def limb(name, a, b, thick, color):
    """A box from point a to point b (the long axis is the box's z)."""
    dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
    flat = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, flat))
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    return box(name, mid, [thick, thick, math.sqrt(dx * dx + dy * dy + dz * dz)], color, rot=[pitch, yaw, 0])


def quad_rider():
    """The gangster on the quad, seated, hands on the grips and feet on the footrests."""
    jacket, trousers, skin = '#3a2a20ff', '#202838ff', '#c89a78ff'
    parts = [limb('Torso', [0, 0.5, -0.32], [0, 1.12, -0.18], 0.36, jacket),
             box('Head', [0, 1.32, -0.12], [0.26, 0.28, 0.26], skin, prim='Sphere')]
    for side, sx in (('L', -1), ('R', 1)):
        shoulder, elbow, grip = [sx * 0.2, 1.04, -0.16], [sx * 0.3, 0.84, 0.2], [sx * 0.36, 0.64, 0.55]
        hip, knee, foot = [sx * 0.14, 0.52, -0.3], [sx * 0.3, 0.7, 0.18], [sx * 0.36, 0.08, 0.08]
        parts += [limb('UpperArm' + side, shoulder, elbow, 0.11, jacket),
                  limb('LowerArm' + side, elbow, grip, 0.1, jacket),
                  limb('UpperLeg' + side, hip, knee, 0.15, trousers),
                  limb('LowerLeg' + side, knee, foot, 0.13, trousers)]
    return {'name': 'Rider', 'children': parts}


def smoke(y, z):
    return {'name': 'Smoke', 'active': False, 'position': r3([0, y, z]), 'rotation': [0, 0, 0],
            'components': [{'type': 'ParticleSystem', 'fields': {
                'emissionRate': 14, 'startColor': [0.22, 0.22, 0.24, 0.7], 'startSize': 1.1, 'startSpeed': 2.2,
                'startLifetime': 2.6, 'gravityModifier': -0.05, 'spread': 18, 'maxParticles': 80}}]}


def vehicle(kind):
    k = kind
    n_pairs = len(k['axles'])
    wheels_n = 2 * n_pairs
    load = k['mass'] * G / wheels_n
    T, tau, spring = k['travel'], k['target'], k['spring']
    comp = tau * T + load / spring
    ext = T - comp
    # Wheel centre at rest sits at -(rest - radius) below the root: the suspension top is `ext` above it.
    centre_y = -(k['rest'] - k['radius'])
    top_y = centre_y + ext
    children = list(k['parts'])
    wheel_refs, mesh_refs = [], []
    for p, z in enumerate(k['axles']):
        for side, sx in (('L', -1), ('R', 1)):
            i = len(wheel_refs)
            x = sx * k['track'] / 2
            children.append({'name': 'Susp%d%s' % (p, side), 'position': r3([x, top_y, z]), 'components': [
                {'type': 'WheelCollider', 'fields': {
                    'mass': k['wheelMass'], 'radius': k['radius'], 'suspensionDistance': T,
                    'suspensionSpring': {'spring': spring, 'damper': k['damper'], 'targetPosition': tau},
                    'forwardFriction': {'extremumSlip': 0.4, 'extremumValue': 1.0, 'asymptoteSlip': 0.8,
                                        'asymptoteValue': 0.6, 'stiffness': k['grip']},
                    'sidewaysFriction': {'extremumSlip': 0.25, 'extremumValue': 1.0, 'asymptoteSlip': 0.6,
                                         'asymptoteValue': 0.75, 'stiffness': k['grip']}}}]})
            wheel = box('Wheel%d' % i, [x, centre_y, z], [k['radius'] * 2, k['tyreWidth'], k['radius'] * 2],
                        '#141414ff', rot=[0, 0, 90], prim='Cylinder')
            # A hub cap, so that the turning shows.
            wheel['children'] = [box('Hub', [0, 0.52, 0.18], [0.35, 0.06, 0.35], '#b0b0b0ff', prim='Box')]
            children.append(wheel)
            wheel_refs.append({'ref': './Susp%d%s' % (p, side)})
            mesh_refs.append({'ref': './Wheel%d' % i})
    children.append(smoke(k['smokeAt'][0], k['smokeAt'][1]))
    ctrl = dict(k['controller'])
    ctrl['wheels'] = wheel_refs
    ctrl['wheelMeshes'] = mesh_refs
    comps = [
        {'type': 'BoxCollider', 'fields': {'center': r3(k['colliderCenter']), 'size': r3(k['collider'])}},
        {'type': 'Rigidbody', 'fields': {'mass': k['mass'], 'drag': 0.02, 'angularDrag': 0.4,
                                         'centerOfMass': r3(k['com'])}},
        {'type': 'VehicleController', 'fields': ctrl},
        {'type': 'AIDriver', 'fields': k['driver']},
        {'type': 'VehicleDamage', 'fields': {'health': k['health'], 'smokeBelow': k['health'] * 0.4,
                                             'smoke': {'ref': './Smoke'}}},
    ]
    return {'prefab': k['name'], 'root': {'name': k['name'], 'layer': VEHICLE_LAYER, 'components': comps,
                                          'children': children}}


def car_parts(color):
    return [
        box('Body', [0, -0.28, 0], [2, 0.85, 4.5], color),
        box('Cabin', [0, 0.42, -0.25], [1.8, 0.62, 2.4], color),
        box('Glass', [0, 0.42, -0.25], [1.84, 0.38, 2.2], '#1c2430ff', shadows=False),
        box('Windscreen', [0, 0.38, 0.96], [1.6, 0.5, 0.06], '#1c2430ff', rot=[-30, 0, 0], shadows=False),
        box('HeadlightL', [-0.7, -0.15, 2.26], [0.4, 0.16, 0.04], '#fff4c8ff', shadows=False, unlit=True),
        box('HeadlightR', [0.7, -0.15, 2.26], [0.4, 0.16, 0.04], '#fff4c8ff', shadows=False, unlit=True),
        box('TaillightL', [-0.7, -0.12, -2.26], [0.4, 0.14, 0.04], '#d01010ff', shadows=False, unlit=True),
        box('TaillightR', [0.7, -0.12, -2.26], [0.4, 0.14, 0.04], '#d01010ff', shadows=False, unlit=True),
    ]


CAR = {
    'name': 'GangsterCar', 'mass': 1300, 'rest': 0.8, 'radius': 0.35, 'tyreWidth': 0.26, 'wheelMass': 20,
    'track': 1.7, 'axles': [1.45, -1.45], 'travel': 0.3, 'target': 0.3, 'spring': 42000, 'damper': 4200,
    'grip': 1.4, 'collider': [1.9, 1.3, 4.4], 'colliderCenter': [0, 0.1, 0], 'com': [0, -0.35, 0.1],
    'health': 300, 'smokeAt': [0.1, 1.9],
    'parts': car_parts('#2050c8ff'),
    'controller': {'drive': 'Rear', 'engineTorque': 260, 'gearRatios': [3.2, 2.1, 1.5, 1.15, 0.9],
                   'finalDrive': 3.7, 'maxRpm': 7000, 'shiftUpRpm': 6000, 'shiftDownRpm': 2400, 'topSpeed': 42,
                   'brakeTorque': 2600, 'maxSteerAngle': 34, 'highSpeedSteerAngle': 8, 'steerFalloffSpeed': 28,
                   'antiRoll': 16000, 'downforce': 2.5},
    'driver': {'cruiseSpeed': 12, 'halfLength': 2.3, 'fleeDistance': 60},
}

VAN = {
    'name': 'GangsterVan', 'mass': 2100, 'rest': 0.95, 'radius': 0.38, 'tyreWidth': 0.28, 'wheelMass': 25,
    'track': 1.8, 'axles': [1.7, -1.6], 'travel': 0.3, 'target': 0.3, 'spring': 60000, 'damper': 6000,
    'grip': 1.3, 'collider': [2.0, 2.1, 5.0], 'colliderCenter': [0, 0.55, 0], 'com': [0, -0.2, 0.1],
    'health': 400, 'smokeAt': [0.2, 2.2],
    'parts': [
        box('Body', [0, 0.5, 0], [2.05, 2.0, 5.0], '#d8d8d0ff'),
        box('Cabin', [0, 0.9, 1.9], [2.0, 0.9, 1.1], '#d8d8d0ff'),
        box('Windscreen', [0, 1.0, 2.52], [1.8, 0.7, 0.06], '#1c2430ff', shadows=False),
        box('HeadlightL', [-0.75, -0.1, 2.52], [0.4, 0.18, 0.04], '#fff4c8ff', shadows=False, unlit=True),
        box('HeadlightR', [0.75, -0.1, 2.52], [0.4, 0.18, 0.04], '#fff4c8ff', shadows=False, unlit=True),
        box('TaillightL', [-0.8, 0.0, -2.52], [0.3, 0.3, 0.04], '#d01010ff', shadows=False, unlit=True),
        box('TaillightR', [0.8, 0.0, -2.52], [0.3, 0.3, 0.04], '#d01010ff', shadows=False, unlit=True),
    ],
    'controller': {'drive': 'Rear', 'engineTorque': 340, 'gearRatios': [3.4, 2.2, 1.5, 1.1, 0.85],
                   'finalDrive': 3.9, 'maxRpm': 5800, 'shiftUpRpm': 5000, 'shiftDownRpm': 2000, 'topSpeed': 36,
                   'brakeTorque': 3800, 'maxSteerAngle': 32, 'highSpeedSteerAngle': 7, 'steerFalloffSpeed': 24,
                   'antiRoll': 26000, 'downforce': 2.5},
    'driver': {'cruiseSpeed': 11, 'halfLength': 2.6, 'fleeDistance': 60, 'cornerAccel': 4.2},
}

BUS = {
    'name': 'CityBus', 'mass': 9000, 'rest': 1.6, 'radius': 0.5, 'tyreWidth': 0.34, 'wheelMass': 60,
    'track': 2.2, 'axles': [3.6, -2.6, -3.8], 'travel': 0.3, 'target': 0.3, 'spring': 120000, 'damper': 14000,
    'grip': 1.2, 'collider': [2.6, 2.9, 11], 'colliderCenter': [0, 0.35, 0], 'com': [0, -0.6, 0],
    'health': 2000, 'smokeAt': [0.8, -5.4],
    'parts': [
        box('Body', [0, 0.2, 0], [2.6, 2.6, 11], '#e8b020ff'),
        box('Windows', [0, 0.75, -0.4], [2.64, 0.8, 9.4], '#1c2430ff', shadows=False),
        box('Windscreen', [0, 0.6, 5.51], [2.3, 1.4, 0.06], '#1c2430ff', shadows=False),
        box('Stripe', [0, -0.35, 0], [2.64, 0.2, 11.02], '#c81818ff', shadows=False),
        box('Roof', [0, 1.55, 0], [2.4, 0.12, 10.6], '#d0d0d0ff'),
        box('Sign', [0, 1.3, 5.52], [1.6, 0.3, 0.05], '#ffb000ff', shadows=False, unlit=True),
    ],
    'controller': {'drive': 'Rear', 'engineTorque': 1100, 'gearRatios': [4.0, 2.4, 1.5, 1.0],
                   'finalDrive': 4.6, 'maxRpm': 2600, 'shiftUpRpm': 2200, 'shiftDownRpm': 1000, 'idleRpm': 600,
                   'topSpeed': 16, 'brakeTorque': 12000, 'maxSteerAngle': 38, 'highSpeedSteerAngle': 12,
                   'steerFalloffSpeed': 16, 'steerRate': 60, 'antiRoll': 160000, 'downforce': 0},
    'driver': {'cruiseSpeed': 8, 'halfLength': 5.5, 'fleeFromOfficer': False, 'reverseWhenStuck': False,
               'cornerAccel': 2.5, 'brakeDecel': 3.5, 'lookAheadMin': 9, 'stopGap': 4,
               'sensorHeight': -0.6},
}

QUAD = {
    'name': 'GangsterQuad', 'mass': 340, 'rest': 0.55, 'radius': 0.3, 'tyreWidth': 0.26, 'wheelMass': 10,
    'track': 1.05, 'axles': [0.62, -0.62], 'travel': 0.25, 'target': 0.3, 'spring': 16000, 'damper': 1400,
    'grip': 1.6, 'collider': [1.1, 0.6, 1.8], 'colliderCenter': [0, 0.15, 0], 'com': [0, -0.2, 0],
    'health': 160, 'smokeAt': [0.3, -0.8],
    'parts': [
        box('Body', [0, 0.15, 0], [0.8, 0.35, 1.5], '#3a7a2aff'),
        box('FenderF', [0, 0.25, 0.62], [1.15, 0.08, 0.6], '#3a7a2aff'),
        box('FenderR', [0, 0.25, -0.62], [1.15, 0.08, 0.6], '#3a7a2aff'),
        box('Seat', [0, 0.4, -0.2], [0.4, 0.1, 0.7], '#181818ff'),
        box('Bar', [0, 0.62, 0.55], [0.8, 0.05, 0.05], '#202020ff'),
        # Where the rider's hands and feet go.
        {'name': 'GripL', 'position': [-0.36, 0.62, 0.55], 'rotation': [0, 0, 0]},
        {'name': 'GripR', 'position': [0.36, 0.62, 0.55], 'rotation': [0, 0, 0]},
        {'name': 'FootL', 'position': [-0.36, 0.02, 0.05], 'rotation': [0, 0, 0]},
        {'name': 'FootR', 'position': [0.36, 0.02, 0.05], 'rotation': [0, 0, 0]},
        {'name': 'SeatPoint', 'position': [0, 0.45, -0.25], 'rotation': [0, 0, 0]},
        box('Headlight', [0, 0.3, 0.78], [0.4, 0.12, 0.04], '#fff4c8ff', shadows=False, unlit=True),
        quad_rider(),
    ],
    'controller': {'drive': 'All', 'engineTorque': 60, 'gearRatios': [3.0, 2.0, 1.45, 1.1],
                   'finalDrive': 3.5, 'maxRpm': 8500, 'shiftUpRpm': 7600, 'shiftDownRpm': 3500, 'topSpeed': 33,
                   'brakeTorque': 700, 'maxSteerAngle': 36, 'highSpeedSteerAngle': 10, 'steerFalloffSpeed': 22,
                   'antiRoll': 5000, 'downforce': 0.6},
    'driver': {'cruiseSpeed': 11, 'halfLength': 1.0, 'fleeDistance': 55, 'cornerAccel': 5.5,
               'sensorHeight': 0.2},
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', default=ROOT, help='write under this folder instead of the repository (checks)')
    out = ap.parse_args().out
    for kind, file in ((CAR, 'gangster_car'), (VAN, 'gangster_van'), (BUS, 'city_bus'), (QUAD, 'gangster_quad')):
        path = os.path.join(out, 'content', 'prefabs', file + '.prefab.json')
        write_json(path, vehicle(kind), root=out)


if __name__ == '__main__':
    main()
