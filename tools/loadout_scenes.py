#!/usr/bin/env python3
"""Writes the three loadout screens between level selection and play:
content/scenes/BikeSelection.scene.json, CharacterSelection.scene.json and GunSelection.scene.json,
and the models of the officer's guns in hand in content/scenes/GamePlay.scene.json (the gun data
there is the scene's own).

Each is a showroom (podium, backdrop, camera) with one model per item, of which the screen shows
one, and a canvas: back, title, coins with a reward-video button, carousel arrows, the item's
stats panel, the price tag and buy button of a locked item or the select button of an
owned one, and the bought / not-enough-coins panels. The gun screen adds the loading overlay.

The bike models are the gameplay scene's bikes: the visible parts (without the rider) of the
prefab each of Bike1 … Bike4 is made from, so bike number n on this screen is the bike the level
director keeps for GameManager.CurrentBike = n. The bikes' stat bars and figures are the ones
tests/bike/BikeFiguresTest.cpp measured on the test track (content/bikes/figures.json); the guns'
come from the officer's guns in the gameplay scene. Run again after changing the bikes, the
figures or the guns. Prices must have a picture (tools/price_tags.sh).

    python3 tools/loadout_scenes.py
"""
import copy
import json
import os

from scenegen import (CONTENT, GOLD, GREEN, MUTED, NAVY, PANEL, POLICE_BLUE, POLICE_RED, WHITE, button, call,
                      fill, group, image, label, mesh, rect, text, write_json)

PANEL_DARK = '#0e1730e6'
BAR_BACK = '#26314fff'

BIKES = [
    # name, Chinese name, tagline, Chinese tagline, price, key in content/bikes/figures.json
    ('PATROL', '巡逻摩托', 'Balanced city patrol bike', '均衡的城市巡逻车', 0, 'Patrol'),
    ('INTERCEPTOR', '拦截者', 'More power and the strongest boost', '动力更强，加速最猛', 6000, 'Interceptor'),
    ('ENDURO', '越野摩托', 'Soft long suspension, holds best on dirt', '长行程软悬挂，泥地抓地最好', 11000, 'Enduro'),
    ('SUPERBIKE', '超级跑车', 'Highest top speed, shortest stops', '极速最高，刹车最短', 20000, 'Superbike'),
]


def bike_stats(key):
    """Bars and figures as measured on the test track; a bar is the figure on a fixed scale."""
    f = json.load(open(os.path.join(CONTENT, 'bikes', 'figures.json')))[key]

    def bar(v, lo, hi):
        return round(min(1.0, max(0.05, (v - lo) / (hi - lo))), 3)
    # scales: an empty bar at the first figure, a full one at the second
    return [('TOP SPEED', '极速', bar(f['top'], 120, 210), '%d' % f['top']),
            ('0-100', '加速', bar(-f['zeroTo100'], -9, -5.5), '%.1fs' % f['zeroTo100']),
            ('BRAKES', '刹车', bar(-f['brake100'], -50, -30), '%dm' % f['brake100']),
            ('DIRT STOP', '泥地刹车', bar(-f['dirtBrake60'], -50, -25), '%dm' % f['dirtBrake60']),
            ('BOOST', '氮气', bar(f['boostGain'], 15, 55), '+%d' % f['boostGain'])]

CHARACTERS = [
    # name, Chinese, what his damage rule does (English, Chinese), price, armour bar, share of a
    # fighter's bullet he takes (%), colours. The rule is the combat code's: a fighter's bullet
    # hurts the patrol officer in full and the traffic officer by two thirds, the helicopter's gun
    # takes 8 and 5 a hit, and neither hurts the SWAT officer.
    ('PATROL OFFICER', '巡警', 'Full damage from fighters\' bullets; the helicopter\'s gun takes 8 a hit',
     '歹徒子弹全额伤害；直升机机枪每发扣8点', 0, 0.0,
     100, {'jacket': '#3056b8ff', 'legs': '#3056b8ff', 'vest': '#d8e030ff', 'helmet': '#f0f0f0ff',
      'stripe': '#3056b8ff', 'boots': '#101010ff', 'gloves': '#3a2618ff'}),
    ('TRAFFIC OFFICER', '交警', 'A third less damage from fighters\' bullets; the helicopter\'s gun takes 5 a hit',
     '歹徒子弹伤害减少三分之一；直升机机枪每发扣5点', 4000, 0.33,
     67, {'jacket': '#e8e8f0ff', 'legs': '#1b2a4aff', 'vest': '#b8f020ff', 'helmet': '#f8f8f8ff',
      'stripe': '#d62839ff', 'boots': '#101010ff', 'gloves': '#f0f0f0ff'}),
    ('SWAT OFFICER', '特警', 'Fighters\' bullets and the helicopter\'s gun do not hurt him',
     '歹徒子弹和直升机机枪都伤不了他', 9000, 1.0,
     0, {'jacket': '#1a1c22ff', 'legs': '#1a1c22ff', 'vest': '#3a3e48ff', 'helmet': '#202228ff',
      'stripe': '#3a3e48ff', 'boots': '#0a0a0aff', 'gloves': '#141414ff'}),
]

BUILDS = [1.0, 0.94, 1.18]  # patrol, traffic, SWAT: the width of each officer's jacket and vest

# What each officer wears of his own, beyond his colours: his helmet and his kit, for the three
# bodies he has (the rider on every bike, his figure on the character screen, his arms on foot).
# Rider and arms parts hang under a mesh of that body and are given in its unit space (the
# parent's scale carries them); a showroom part is placed on the standing figure (front is -z).
# The rider's front is +z.
SILVER, RED_BAND, GOGGLE, PLATE, PAD = '#d0d4dcff', '#d62839ff', '#1c2a38ff', '#2c3038ff', '#3a3e48ff'
OFFICER_KIT = [
    {  # patrol: the round white helmet with its visor, a radio on the shoulder
        'rider': {'Torso/Jacket': [('KitRadio', 'Box', '#141414ff', (-0.32, 0.36, 0.2), (0.18, 0.16, 0.3))]},
        'rider_own': ['Head/Helmet', 'Head/Visor', 'Head/Stripe'],  # the rider's own helmet is his
        'showroom': [('Helmet', 'Sphere', '#f0f0f0ff', (0, 1.76, 0.01), (0.29, 0.27, 0.31)),
                     ('Visor', 'Box', '#141414ff', (0, 1.72, -0.13), (0.22, 0.08, 0.05)),
                     ('Stripe', 'Box', '#3056b8ff', (0, 1.895, 0.01), (0.05, 0.03, 0.3)),
                     ('Radio', 'Box', '#141414ff', (-0.14, 1.45, -0.1), (0.07, 0.08, 0.06))],
        'arms': {'Sleeve': [('KitCuff', 'Box', '#24469aff', (0, 0, 0.42), (1.08, 1.08, 0.12))]},
    },
    {  # traffic: a taller white helmet with a peak and a red band, silver bands on the vest,
       # white gauntlets
        'rider': {'Head': [('KitHelmet', 'Sphere', '#f8f8f8ff', (0, 0.17, 0.0), (0.27, 0.31, 0.3)),
                           ('KitPeak', 'Box', '#f8f8f8ff', (0, 0.13, 0.17), (0.24, 0.03, 0.12)),
                           ('KitBand', 'Cylinder', RED_BAND, (0, 0.13, 0.0), (0.285, 0.02, 0.305))],
                  'Torso/Vest': [('KitBandLow', 'Box', SILVER, (0, -0.2, 0), (1.02, 0.09, 1.04)),
                                 ('KitBandHigh', 'Box', SILVER, (0, 0.2, 0), (1.02, 0.09, 1.04))],
                  'LowerArmL/Sleeve': [('KitGauntlet', 'Capsule', '#f4f4f4ff', (0, -0.75, 0), (1.3, 0.3, 1.3))],
                  'LowerArmR/Sleeve': [('KitGauntlet', 'Capsule', '#f4f4f4ff', (0, -0.75, 0), (1.3, 0.3, 1.3))]},
        'showroom': [('Helmet', 'Sphere', '#f8f8f8ff', (0, 1.78, 0.01), (0.28, 0.31, 0.31)),
                     ('Peak', 'Box', '#f8f8f8ff', (0, 1.73, -0.17), (0.25, 0.03, 0.13)),
                     ('Band', 'Cylinder', RED_BAND, (0, 1.73, 0.01), (0.295, 0.02, 0.315)),
                     ('Visor', 'Box', '#141414ff', (0, 1.69, -0.13), (0.2, 0.06, 0.05)),
                     ('BandLow', 'Box', SILVER, (0, 1.2, 0), (0.445, 0.035, 0.26)),
                     ('BandHigh', 'Box', SILVER, (0, 1.36, 0), (0.445, 0.035, 0.26)),
                     ('GauntletL', 'Box', '#f4f4f4ff', (-0.31, 0.96, 0), (0.13, 0.12, 0.13)),
                     ('GauntletR', 'Box', '#f4f4f4ff', (0.31, 0.96, 0), (0.13, 0.12, 0.13))],
        'arms': {'Sleeve': [('KitBand', 'Box', SILVER, (0, 0, 0.1), (1.06, 1.06, 0.12)),
                            ('KitGauntlet', 'Box', '#f4f4f4ff', (0, 0, 0.44), (1.25, 1.25, 0.2))]},
    },
    {  # SWAT: a low tactical helmet with goggles, an armour plate with pouches, shoulder and
       # knee pads
        'rider': {'Head': [('KitHelmet', 'Sphere', '#202228ff', (0, 0.15, -0.01), (0.31, 0.24, 0.33)),
                           ('KitGoggles', 'Box', GOGGLE, (0, 0.12, 0.14), (0.22, 0.07, 0.05)),
                           ('KitRail', 'Box', PAD, (0, 0.2, 0.0), (0.32, 0.04, 0.12))],
                  'Torso/Vest': [('KitPlate', 'Box', PLATE, (0, 0.02, 0.1), (1.08, 1.1, 1.0)),
                                 ('KitPouchL', 'Box', PAD, (-0.28, -0.32, 0.62), (0.22, 0.26, 0.3)),
                                 ('KitPouchM', 'Box', PAD, (0, -0.32, 0.62), (0.22, 0.26, 0.3)),
                                 ('KitPouchR', 'Box', PAD, (0.28, -0.32, 0.62), (0.22, 0.26, 0.3))],
                  'UpperArmL/Sleeve': [('KitShoulder', 'Sphere', PAD, (0, 0.75, 0), (1.45, 0.55, 1.45))],
                  'UpperArmR/Sleeve': [('KitShoulder', 'Sphere', PAD, (0, 0.75, 0), (1.45, 0.55, 1.45))],
                  'LowerLegL/Boot': [('KitKnee', 'Box', PAD, (0, 0.8, 0.45), (1.0, 0.4, 0.5))],
                  'LowerLegR/Boot': [('KitKnee', 'Box', PAD, (0, 0.8, 0.45), (1.0, 0.4, 0.5))]},
        'showroom': [('Helmet', 'Sphere', '#202228ff', (0, 1.75, 0.01), (0.31, 0.23, 0.33)),
                     ('Goggles', 'Box', GOGGLE, (0, 1.71, -0.14), (0.22, 0.07, 0.05)),
                     ('Rail', 'Box', PAD, (0, 1.82, 0.01), (0.32, 0.04, 0.12)),
                     ('Plate', 'Box', PLATE, (0, 1.3, 0), (0.47, 0.4, 0.3)),
                     ('PouchL', 'Box', PAD, (-0.12, 1.17, -0.16), (0.09, 0.1, 0.06)),
                     ('PouchM', 'Box', PAD, (0, 1.17, -0.16), (0.09, 0.1, 0.06)),
                     ('PouchR', 'Box', PAD, (0.12, 1.17, -0.16), (0.09, 0.1, 0.06)),
                     ('ShoulderL', 'Sphere', PAD, (-0.28, 1.46, 0), (0.17, 0.1, 0.17)),
                     ('ShoulderR', 'Sphere', PAD, (0.28, 1.46, 0), (0.17, 0.1, 0.17)),
                     ('KneeL', 'Box', PAD, (-0.12, 0.42, -0.08), (0.13, 0.12, 0.06)),
                     ('KneeR', 'Box', PAD, (0.12, 0.42, -0.08), (0.13, 0.12, 0.06))],
        'arms': {'Sleeve': [('KitGuard', 'Box', PAD, (0, 0, 0.2), (1.2, 1.2, 0.35))],
                 'Glove': [('KitKnuckles', 'Box', PAD, (0, 0.5, 0.1), (1.05, 0.3, 0.6))]},
    },
]

GUNS = [
    # name, Chinese, tagline, Chinese tagline, price, ammo; the rest is the gun's own data.
    # In the order of the weapon-name table: M1911, Shotgun, MP5, AK47, M4.
    ('PISTOL', '手枪', 'Semi-automatic: one shot a pull', '半自动：扣一次打一发', 0, 120),
    ('SHOTGUN', '霰弹枪', 'Eight pellets a shot, short range', '每发八颗弹丸，射程短', 1500, 60),
    ('SMG', '冲锋枪', 'Fast automatic fire, wide spread', '全自动速射，散布大', 2500, 90),
    ('ASSAULT RIFLE', '突击步枪', 'Automatic, accurate at medium range', '全自动，中距离精准', 4000, 150),
    ('MARKSMAN RIFLE', '精确射手步枪', 'Single heavy shots, long range, ZOOM / right mouse', '单发重击，射程远，可放大瞄准',
     6000, 30),
]


def gun_data():
    """The officer's guns 1 … 5 as the gameplay scene sets them up."""
    gameplay = json.load(open(os.path.join(CONTENT, 'scenes', 'GamePlay.scene.json')))
    found = {}

    def walk(o):
        for c in o.get('components', []):
            if c['type'] == 'Gun':
                found[o['name']] = c['fields']
        for ch in o.get('children', []):
            walk(ch)
    for o in gameplay['objects']:
        walk(o)
    return [found['Gun%d' % (i + 1)] for i in range(len(GUNS))]


def gun_stats(g):
    per_shot = g['damage'] * g.get('pellets', 1)
    rate = 1.0 / g['fireRate']
    mode = 'AUTO' if g.get('automatic') else 'SEMI'

    def bar(v, hi):
        return round(min(1.0, max(0.05, v / hi)), 3)
    return [('DAMAGE', '伤害', bar(per_shot, 130), '%d' % per_shot),
            ('RATE', '射速', bar(rate, 12.5), '%.1f/s' % rate),
            ('RANGE', '射程', bar(g['range'], 250), '%dm' % g['range']),
            ('FIRE', '模式', 1.0 if g.get('automatic') else 0.3, mode)]


# ---- scene helpers -------------------------------------------------------------------------

def r3(v):
    return [round(x, 4) for x in v]


# ---- the showroom ---------------------------------------------------------------------------

def showroom(camera_pos, camera_rot, accent):
    return [
        {'name': 'Camera', 'tag': 'MainCamera', 'position': r3(camera_pos), 'rotation': r3(camera_rot),
         'components': [{'type': 'Camera', 'fields': {'backgroundColor': '#0b1326ff', 'fieldOfView': 40,
                                                      'farClipPlane': 120}},
                        {'type': 'AudioListener'}]},
        {'name': 'Sun', 'rotation': [38, -35, 0],
         'components': [{'type': 'Light', 'fields': {'type': 'Directional', 'intensity': 1.15}}]},
        group('Showroom', [
            mesh('Floor', 'Plane', '#141b2cff', pos=(0, 0, 4), scale=(4, 1, 3)),
            mesh('Wall', 'Box', '#101829ff', pos=(0, 4, 9), scale=(40, 8, 0.2)),
            mesh('StripeRed', 'Box', POLICE_RED, pos=(-6, 3.2, 8.85), scale=(12, 0.12, 0.05), unlit=True),
            mesh('StripeBlue', 'Box', POLICE_BLUE, pos=(6, 3.2, 8.85), scale=(12, 0.12, 0.05), unlit=True),
            mesh('Rim', 'Cylinder', accent, pos=(0, 0.04, 0), scale=(3.1, 0.04, 3.1), unlit=True),
            mesh('Podium', 'Cylinder', '#2a3658ff', pos=(0, 0.06, 0), scale=(3.0, 0.06, 3.0)),
        ]),
    ]


# ---- the bike models, from the police bike prefab and the gameplay scene's liveries ---------

VISIBLE_SKIP = {'Rider', 'Sounds', 'CameraViews', 'WheelDust', 'EventPoint', 'BodyCollider'}


def visible_copy(node):
    """The node's shape only: transforms and mesh renderers, no bodies, lights or sounds."""
    if node.get('name') in VISIBLE_SKIP:
        return None
    out = {'name': node['name']}
    for k in ('position', 'rotation', 'scale'):
        if k in node:
            out[k] = node[k]
    comps = [copy.deepcopy(c) for c in node.get('components', []) if c['type'] == 'MeshRenderer']
    if comps:
        out['components'] = comps
    kids = [k for k in (visible_copy(c) for c in node.get('children', [])) if k]
    if kids:
        out['children'] = kids
    if not comps and not kids:
        return None
    return out


def apply_overrides(model, overrides):
    for path, comps in (overrides or {}).items():
        node = model
        for part in path.split('/')[1:]:
            node = next(c for c in node.get('children', []) if c['name'] == part)
        for ctype, fields in comps.items():
            comp = next(c for c in node['components'] if c['type'] == ctype)
            comp['fields'].update(fields)


def bike_models():
    gameplay = json.load(open(os.path.join(CONTENT, 'scenes', 'GamePlay.scene.json')))
    bikes = next(o for o in gameplay['objects'] if o['name'] == 'Bikes')['children']
    scale = 1.35
    models = []
    for i, b in enumerate(bikes[:len(BIKES)]):
        prefab = json.load(open(os.path.join(CONTENT, b['prefab'])))
        root = prefab['root']
        m = visible_copy(root)
        apply_overrides(m, b.get('overrides'))
        # The wheels' lowest point sits on the podium top.
        setting = next(c for c in root['components'] if c['type'] == 'BikeControl')['fields']['bikeWheels']['setting']
        axle = next(c for c in root['children'] if c['name'] == 'AxleFront')['position'][1]
        m['name'] = 'Bike%d' % (i + 1)
        m['position'] = r3((0, 0.12 + (setting['Radius'] - axle) * scale, 0))
        m['rotation'] = [0, -62, 0]
        m['scale'] = [scale, scale, scale]
        m['active'] = i == 0
        models.append(m)
    return models


# ---- the officers, standing --------------------------------------------------------------------

def officer(name, c, kit, build, active):
    skin = '#d8a07aff'
    w = build  # the build widens the jacket, the vest and the arms' reach
    parts = [
        mesh('BootL', 'Box', c['boots'], pos=(-0.12, 0.07, 0.03), scale=(0.13, 0.14, 0.28)),
        mesh('BootR', 'Box', c['boots'], pos=(0.12, 0.07, 0.03), scale=(0.13, 0.14, 0.28)),
        mesh('LegL', 'Capsule', c['legs'], pos=(-0.12, 0.52, 0), scale=(0.16, 0.4, 0.16)),
        mesh('LegR', 'Capsule', c['legs'], pos=(0.12, 0.52, 0), scale=(0.16, 0.4, 0.16)),
        mesh('Hips', 'Box', c['legs'], pos=(0, 0.92, 0), scale=(0.36, 0.2, 0.22)),
        mesh('Belt', 'Box', '#141414ff', pos=(0, 1.0, 0), scale=(0.37, 0.06, 0.23)),
        mesh('Jacket', 'Box', c['jacket'], pos=(0, 1.27, 0), scale=(0.42 * w, 0.52, 0.24 * w)),
        mesh('Vest', 'Box', c['vest'], pos=(0, 1.29, 0), scale=(0.43 * w, 0.36, 0.25 * w)),
        mesh('Badge', 'Box', '#e0c040ff', pos=(0.11 * w, 1.4, -0.13 * w), scale=(0.06, 0.07, 0.01)),
        mesh('ArmL', 'Capsule', c['jacket'], pos=(-0.28 * w, 1.22, 0), scale=(0.12 * w, 0.3, 0.12 * w), rot=(0, 0, -6)),
        mesh('ArmR', 'Capsule', c['jacket'], pos=(0.28 * w, 1.22, 0), scale=(0.12 * w, 0.3, 0.12 * w), rot=(0, 0, 6)),
        mesh('GloveL', 'Box', c['gloves'], pos=(-0.31 * w, 0.9, 0), scale=(0.09, 0.1, 0.1)),
        mesh('GloveR', 'Box', c['gloves'], pos=(0.31 * w, 0.9, 0), scale=(0.09, 0.1, 0.1)),
        mesh('Neck', 'Cylinder', skin, pos=(0, 1.57, 0), scale=(0.11, 0.04, 0.11)),
        mesh('Face', 'Sphere', skin, pos=(0, 1.7, -0.02), scale=(0.22, 0.24, 0.22)),
    ]
    for n, prim, color, pos, scale in kit['showroom']:
        x = pos[0] * w if abs(pos[0]) > 0.2 else pos[0]  # what sits on the arms follows the build
        parts.append(mesh(n, prim, color, pos=(x, pos[1], pos[2] * (w if n.startswith(('Plate', 'Pouch')) else 1)),
                          scale=scale))
    return group(name, parts, pos=(0, 0.12, 0), rot=(0, 20, 0), active=active, scale=(1.05, 1.05, 1.05))


# ---- the guns, lying sideways over the podium -------------------------------------------------

METAL = '#5a606cff'
DARK = '#30343cff'
WOOD = '#6b4426ff'


def gun_parts(kind):
    """A gun's parts (metres, muzzle along +z) and the showroom's scale for it."""
    p = []
    if kind == 0:  # pistol
        p = [mesh('Slide', 'Box', METAL, pos=(0, 0.06, 0.05), scale=(0.05, 0.06, 0.3)),
             mesh('Grip', 'Box', DARK, pos=(0, -0.07, -0.06), scale=(0.045, 0.2, 0.08), rot=(-12, 0, 0)),
             mesh('Guard', 'Box', DARK, pos=(0, -0.01, 0.03), scale=(0.02, 0.05, 0.09))]
        scale = 3.2
    elif kind == 1:  # SMG
        p = [mesh('Body', 'Box', METAL, pos=(0, 0.04, 0.0), scale=(0.06, 0.1, 0.42)),
             mesh('Barrel', 'Cylinder', DARK, pos=(0, 0.06, 0.3), scale=(0.03, 0.1, 0.03), rot=(90, 0, 0)),
             mesh('Magazine', 'Box', DARK, pos=(0, -0.13, 0.08), scale=(0.04, 0.24, 0.06)),
             mesh('Grip', 'Box', DARK, pos=(0, -0.1, -0.1), scale=(0.045, 0.16, 0.06), rot=(-12, 0, 0)),
             mesh('Stock', 'Box', DARK, pos=(0, 0.03, -0.32), scale=(0.03, 0.06, 0.22))]
        scale = 2.4
    elif kind == 2:  # shotgun
        p = [mesh('Barrel', 'Cylinder', METAL, pos=(0, 0.06, 0.32), scale=(0.045, 0.38, 0.045), rot=(90, 0, 0)),
             mesh('Pump', 'Box', WOOD, pos=(0, 0.0, 0.3), scale=(0.06, 0.06, 0.22)),
             mesh('Receiver', 'Box', METAL, pos=(0, 0.04, -0.12), scale=(0.06, 0.11, 0.24)),
             mesh('Grip', 'Box', WOOD, pos=(0, -0.06, -0.3), scale=(0.05, 0.12, 0.12), rot=(-25, 0, 0)),
             mesh('Stock', 'Box', WOOD, pos=(0, -0.02, -0.52), scale=(0.06, 0.13, 0.34), rot=(-6, 0, 0))]
        scale = 1.55
    elif kind == 3:  # assault rifle
        p = [mesh('Body', 'Box', METAL, pos=(0, 0.04, 0.0), scale=(0.06, 0.11, 0.5)),
             mesh('Barrel', 'Cylinder', DARK, pos=(0, 0.06, 0.42), scale=(0.03, 0.18, 0.03), rot=(90, 0, 0)),
             mesh('Handguard', 'Box', DARK, pos=(0, 0.05, 0.3), scale=(0.07, 0.08, 0.2)),
             mesh('Magazine', 'Box', DARK, pos=(0, -0.13, 0.1), scale=(0.045, 0.22, 0.08), rot=(12, 0, 0)),
             mesh('Grip', 'Box', DARK, pos=(0, -0.1, -0.12), scale=(0.045, 0.15, 0.06), rot=(-15, 0, 0)),
             mesh('Stock', 'Box', METAL, pos=(0, 0.02, -0.4), scale=(0.05, 0.12, 0.28)),
             mesh('Sight', 'Box', DARK, pos=(0, 0.13, 0.0), scale=(0.03, 0.05, 0.12))]
        scale = 1.6
    else:  # sniper rifle
        p = [mesh('Barrel', 'Cylinder', METAL, pos=(0, 0.06, 0.42), scale=(0.035, 0.42, 0.035), rot=(90, 0, 0)),
             mesh('Body', 'Box', '#3b4a2fff', pos=(0, 0.03, -0.05), scale=(0.07, 0.11, 0.5)),
             mesh('Scope', 'Cylinder', DARK, pos=(0, 0.16, 0.0), scale=(0.06, 0.16, 0.06), rot=(90, 0, 0)),
             mesh('Magazine', 'Box', DARK, pos=(0, -0.08, 0.02), scale=(0.04, 0.1, 0.08)),
             mesh('Grip', 'Box', DARK, pos=(0, -0.08, -0.22), scale=(0.045, 0.13, 0.06), rot=(-18, 0, 0)),
             mesh('Stock', 'Box', '#3b4a2fff', pos=(0, 0.0, -0.5), scale=(0.06, 0.15, 0.32)),
             mesh('Bipod', 'Box', DARK, pos=(0, -0.05, 0.32), scale=(0.02, 0.12, 0.02))]
        scale = 1.35
    return p, scale


# The model kind of each gun of the gun screen, in the order of the weapon-name table.
GUN_KINDS = [0, 2, 1, 3, 4]  # pistol, shotgun, SMG, assault rifle, marksman rifle


def gun(name, kind, active):
    p, scale = gun_parts(kind)
    scale *= 1.35
    return group(name, p, pos=(0, 1.25, 0), rot=(0, -72, 0), active=active, scale=(scale, scale, scale))


def hand_guns():
    """The same models in the officer's hands: each gun object's model (its name picks the
    animations) drawn by the showroom's parts at their own size."""
    path = os.path.join(CONTENT, 'scenes', 'GamePlay.scene.json')
    gameplay = json.load(open(path))

    def walk(o):
        for c in o.get('components', []):
            if c['type'] == 'Gun' and o['name'].startswith('Gun'):
                slot = int(o['name'][3:])
                kind = 0 if slot == 0 else GUN_KINDS[slot - 1]
                model_name = c['fields']['weaponMesh']['ref'].rsplit('/', 1)[1]
                model = next(ch for ch in o['children'] if ch['name'] == model_name)
                parts, _ = gun_parts(kind)
                model['scale'] = [0.3, 0.3, 0.3]
                model.pop('components', None)
                model['children'] = copy.deepcopy(parts)
        for ch in o.get('children', []):
            walk(ch)
    for o in gameplay['objects']:
        walk(o)
    dress_arms(gameplay)
    write_json(path, gameplay, note='(the guns and the officer\'s arms in hand)')


def officer_outfits():
    """Each officer's colours and build as his OfficerLook gives them to a body."""
    return [{'jacket': c[7]['jacket'], 'trousers': c[7]['legs'], 'vest': c[7]['vest'], 'helmet': c[7]['helmet'],
             'stripe': c[7]['stripe'], 'gloves': c[7]['gloves'], 'boots': c[7]['boots'], 'build': build}
            for c, build in zip(CHARACTERS, BUILDS)]


def kit_mesh(n, prim, color, pos, scale):
    m = mesh(n, prim, color, pos=pos, scale=scale)
    m['active'] = False  # the officer's look shows it for him alone
    return m


def dress_arms(gameplay):
    """The officer's arms on foot: each officer's own pieces on the sleeves and gloves, shown by
    the arms' OfficerLook for him alone."""
    def find(o, name):
        if o.get('name') == name:
            return o
        for ch in o.get('children', []):
            r = find(ch, name)
            if r:
                return r
    arms = next(a for a in (find(o, 'Arms') for o in gameplay['objects']) if a)
    look = next(c for c in arms['components'] if c['type'] == 'OfficerLook')['fields']
    look['parts'] = [p for p in look['parts'] if not p.get('officer')]
    look['outfits'] = officer_outfits()
    for side in ('R', 'L'):
        for piece in ('Sleeve', 'Glove'):
            node = next(ch for ch in arms['children'] if ch['name'] == piece + side)
            node['children'] = [ch for ch in node.get('children', []) if not ch['name'].startswith('Kit')]
            for number, kit in enumerate(OFFICER_KIT, start=1):
                for n, prim, color, pos, scale in kit['arms'].get(piece, []):
                    name = '%s%d' % (n, number)
                    m = kit_mesh(name, prim, color, pos, scale)
                    m['components'][0]['fields']['castShadows'] = False
                    node['children'].append(m)
                    look['parts'].append({'renderer': {'ref': '/Player/FPS Player/Eyes/Arms/%s%s/%s' % (piece, side, name),
                                                       'component': 'MeshRenderer'}, 'role': '', 'officer': number})





# ---- the canvas -------------------------------------------------------------------------------

def stat_row(i, en, zh, amount, value_text=None):
    y = -150 - i * 46
    row = [label('Name', en, zh, 22, rect((0, 1), (0, 1), (150, 30), (24, y), (0, 1)), MUTED, bold=True,
                 align='MiddleLeft'),
           {'name': 'Bar', 'components': [rect((0, 1), (0, 1), (130 if value_text else 190, 16), (170, y - 7),
                                               (0, 1)),
                                          image(BAR_BACK, False)],
            'children': [{'name': 'Fill', 'components': [fill(), {'type': 'Image', 'fields': {
                'color': GOLD, 'type': 'Filled', 'fillMethod': 'Horizontal', 'fillAmount': amount,
                'raycastTarget': False}}]}]}]
    if value_text:
        row.append(label('Value', value_text, None, 22, rect((0, 1), (0, 1), (60, 30), (300, y), (0, 1)),
                         WHITE, bold=True, align='MiddleRight'))
    return {'name': 'Stat%d' % (i + 1), 'components': [fill()], 'children': row}


def spec_panel(number, name, zh, tag, tag_zh, rows, accent, footer=None):
    kids = [
        {'name': 'Stripe', 'components': [rect((0, 1), (1, 1), (0, 8), (0, 0), (0.5, 1)), image(accent, False)]},
        label('Number', '#%d' % number, None, 24, rect((0, 1), (1, 1), (-48, 30), (0, -22), (0.5, 1)), GOLD,
              bold=True, align='MiddleLeft'),
        label('Name', name, zh, 40, rect((0, 1), (1, 1), (-48, 52), (0, -50), (0.5, 1)), WHITE, bold=True,
              align='MiddleLeft'),
        label('About', tag, tag_zh, 21, rect((0, 1), (1, 1), (-48, 34), (0, -102), (0.5, 1)), MUTED,
              align='MiddleLeft', wrap=True),
    ]
    kids += [stat_row(i, *r) for i, r in enumerate(rows)]
    if footer:
        kids.append(label('Footer', footer[0], footer[1], 20, rect((0, 0), (1, 0), (-48, 50), (0, 16), (0.5, 0)),
                          MUTED, align='MiddleLeft', wrap=True))
    return {'name': 'Stats%d' % number, 'active': number == 1,
            'components': [rect((0, 0), (1, 1), (0, 0)), image(PANEL_DARK, False)], 'children': kids}


def message_panel(name, title, title_zh, msg, msg_zh, accent, buttons):
    return {'name': name, 'active': False, 'components': [fill()], 'children': [
        {'name': 'Shade', 'components': [fill(), image('#000000b8')]},
        {'name': 'Panel', 'components': [rect((0.5, 0.5), (0.5, 0.5), (680, 380)), image(PANEL)], 'children': [
            {'name': 'Stripe', 'components': [rect((0, 1), (1, 1), (0, 10), (0, 0), (0.5, 1)), image(accent, False)]},
            label('Title', title, title_zh, 46, rect((0, 1), (1, 1), (0, 70), (0, -34), (0.5, 1)), GOLD, bold=True),
            label('Message', msg, msg_zh, 28, rect((0, 0.5), (1, 0.5), (-70, 120), (0, 24)), wrap=True),
        ] + buttons},
    ]}


def canvas(screen, component, title, title_zh, step, items_spec, accent, select_en, select_zh, next_en,
           next_zh, extra=None):
    me = '/' + screen
    n = len(items_spec)
    bought_msg = ('It is yours now. Press %s to %s.' % (select_en, next_en),
                  '已归你所有。点击“%s”%s。' % (select_zh, next_zh))
    kids = [
        label('Title', title, title_zh, 52, rect((0, 1), (1, 1), (0, 70), (0, -16), (0.5, 1)), GOLD, bold=True),
        label('Step', 'STEP %d OF 3' % step, '第%d步 / 共3步' % step, 22,
              rect((0, 1), (1, 1), (0, 30), (0, -84), (0.5, 1)), MUTED, bold=True),
        button('Back', rect((0, 1), (0, 1), (190, 70), (30, -22), (0, 1)), PANEL,
               [call(me, 'BackButton', component)],
               [label('Label', 'BACK', '返回', 30, fill(), bold=True)]),
        {'name': 'Coins', 'components': [rect((1, 1), (1, 1), (270, 70), (-30, -22), (1, 1)), image(PANEL, False)],
         'children': [
             {'name': 'Icon', 'components': [rect((0, 0.5), (0, 0.5), (52, 52), (12, 0), (0, 0.5)),
                                             image(WHITE, False, 'ui/coin.png', True)]},
             {'name': 'Amount', 'components': [rect((0, 0), (1, 1), (-84, 0), (30, 0))] +
              text('0', None, 36, GOLD, True, 'MiddleRight')},
         ]},
        button('FreeCoins', rect((1, 1), (1, 1), (270, 60), (-30, -102), (1, 1)), GREEN,
               [call(me, 'btnBuyCoins', component)],
               [label('Label', 'FREE +2500', '免费 +2500', 28, fill(), bold=True)]),
        label('VideoHint', 'watch a video', '观看视频', 18, rect((1, 1), (1, 1), (270, 24), (-30, -164), (1, 1)), MUTED),
        button('Left', rect((0, 0.5), (0, 0.5), (96, 150), (36, 10), (0, 0.5)), '#1f2c4fe6',
               [call(me, 'LeftFun', component)], [label('Label', '<', None, 72, fill(), bold=True)]),
        button('Right', rect((0, 0.5), (0, 0.5), (96, 150), (730, 10), (0, 0.5)), '#1f2c4fe6',
               [call(me, 'RightFun', component)], [label('Label', '>', None, 72, fill(), bold=True)]),
        {'name': 'Stats', 'components': [rect((1, 0.5), (1, 0.5), (400, 380), (-30, -30), (1, 0.5))],
         'children': items_spec},
        {'name': 'Price', 'components': [rect((0, 0), (0, 0), (300, 84), (430, 122), (0.5, 0)),
                                         image(WHITE, False, None, True)]},
        button('Buy', rect((0, 0), (0, 0), (300, 88), (430, 26), (0.5, 0)), '#d99a1eff',
               [call(me, 'BuyButton', component)], [label('Label', 'BUY', '购买', 40, fill(), bold=True)]),
        button('Select', rect((0, 0), (0, 0), (340, 96), (430, 30), (0.5, 0)), POLICE_BLUE,
               [call(me, 'SelectVehicle', component)],
               [label('Label', select_en, select_zh, 40, fill(), bold=True)]),
    ]
    if extra:
        kids += extra
    kids += [
        message_panel('Purchased', 'PURCHASED!', '购买成功！', bought_msg[0], bought_msg[1], GREEN, [
            button('Ok', rect((0.5, 0), (0.5, 0), (300, 84), (0, 36), (0.5, 0)), POLICE_BLUE,
                   [call(me, 'hideItemPurchesed', component)], [label('Label', 'OK', '确定', 36, fill(), bold=True)]),
        ]),
        message_panel('LessCoins', 'NOT ENOUGH COINS', '金币不足',
                      'Win levels for coins, or watch a video to the end for 2500 coins now.',
                      '赢得关卡可获得金币，或完整观看视频立即获得2500金币。', POLICE_RED, [
                          button('Watch', rect((0.5, 0), (0.5, 0), (300, 84), (-165, 36), (0.5, 0)), GREEN,
                                 [call(me, 'btnBuyCoins', component), call('/Canvas/LessCoins', 'SetActive', arg=False)],
                                 [label('Label', 'FREE +2500', '免费 +2500', 32, fill(), bold=True)]),
                          button('Ok', rect((0.5, 0), (0.5, 0), (300, 84), (165, 36), (0.5, 0)), PANEL_DARK,
                                 [call(me, 'hideItemPurchesed', component)],
                                 [label('Label', 'OK', '确定', 36, fill(), bold=True)]),
                      ]),
    ]
    return {'name': 'Canvas', 'components': [{'type': 'Canvas'}, {'type': 'RectTransform'}], 'children': kids}


def handler_fields(models_field, models_root, n, prices, number_field=None):
    f = {
        models_field: [{'ref': '/%s/%s%d' % ('Models', models_root, i + 1)} for i in range(n)],
        'specs': [{'ref': '/Canvas/Stats/Stats%d' % (i + 1)} for i in range(n)],
        'pricesSprite': ['ui/price_%d.png' % p for p in prices],
        'prices': prices,
        'buyButton': {'ref': '/Canvas/Buy'},
        'totalEarning': {'ref': '/Canvas/Coins/Amount', 'component': 'Text'},
        'price': {'ref': '/Canvas/Price', 'component': 'Image'},
        'leftButton': {'ref': '/Canvas/Left'},
        'RightButton': {'ref': '/Canvas/Right'},
        'itemPurechesed': {'ref': '/Canvas/Purchased'},
        'lessCoins': {'ref': '/Canvas/LessCoins'},
        'btnSelect': {'ref': '/Canvas/Select'},
    }
    return f


def services():
    return [{'prefab': 'prefabs/services.prefab.json'}, {'prefab': 'prefabs/client_ide_object.prefab.json'}]


CAMERA_POS = (1.75, 1.8, -6.3)
CAMERA_ROT = (8, 0, 0)


def bike_scene():
    specs = [spec_panel(i + 1, b[0], b[1], b[2], b[3], bike_stats(b[5]), POLICE_BLUE) for i, b in enumerate(BIKES)]
    prices = [b[4] for b in BIKES]
    return {'scene': 'BikeSelection', 'objects': services() + showroom(CAMERA_POS, CAMERA_ROT, POLICE_BLUE) + [
        {'name': 'Screen', 'components': [{'type': 'BikeSelectionHandler', 'fields': handler_fields(
            'guns', 'Bike', len(BIKES), prices)}]},
        group('Models', bike_models()),
        canvas('Screen', 'BikeSelectionHandler', 'CHOOSE YOUR BIKE', '选择摩托车', 1, specs, POLICE_BLUE,
               'SELECT', '选择', 'pick your officer', '选择警官'),
    ]}


def character_scene():
    specs = []
    for i, c in enumerate(CHARACTERS):
        taken = c[6]
        specs.append(spec_panel(i + 1, c[0], c[1], c[2], c[3],
                                [('ARMOUR', '护甲', c[5]), ('HURT BY', '受伤', taken / 100.0, '%d%%' % taken)],
                                POLICE_RED, ('Your officer on the bike and on foot', '你的警官，骑车和步行都是他')))
    prices = [c[4] for c in CHARACTERS]
    models = [officer('Officer%d' % (i + 1), c[7], OFFICER_KIT[i], BUILDS[i], i == 0) for i, c in enumerate(CHARACTERS)]
    return {'scene': 'CharacterSelection', 'objects': services() + showroom(CAMERA_POS, CAMERA_ROT, POLICE_RED) + [
        {'name': 'Screen', 'components': [{'type': 'CharacterSelectionHandler', 'fields': handler_fields(
            'character', 'Officer', len(CHARACTERS), prices)}]},
        group('Models', models),
        canvas('Screen', 'CharacterSelectionHandler', 'CHOOSE YOUR OFFICER', '选择警官', 2, specs, POLICE_RED,
               'SELECT', '选择', 'arm yourself', '挑选武器'),
    ]}


def gun_scene():
    specs = []
    for i, (g, data) in enumerate(zip(GUNS, gun_data())):
        specs.append(spec_panel(i + 1, g[0], g[1], g[2], g[3], gun_stats(data), GOLD,
                                ('Every gun you own goes with you into the level.', '你拥有的所有枪械都会随你进入关卡。')))
    prices = [g[4] for g in GUNS]
    fields = handler_fields('buses', 'Gun', len(GUNS), prices)
    fields['Loading'] = {'ref': '/Canvas/Loading'}
    # The gun screen's own field order.
    order = ['buses', 'specs', 'prices', 'pricesSprite', 'price', 'buyButton', 'totalEarning', 'leftButton',
             'RightButton', 'itemPurechesed', 'lessCoins', 'btnSelect', 'Loading']
    fields = {k: fields[k] for k in order}
    loading = {'name': 'Loading', 'active': False, 'components': [fill(), image(NAVY)], 'children': [
        label('Title', 'LOADING...', '加载中...', 56, rect((0, 0.5), (1, 0.5), (0, 80), (0, 30)), GOLD, bold=True),
        label('Tip', 'Catch up with a gangster car to stop it, then get off and fight.',
              '追上黑帮车辆将其拦下，然后下车战斗。', 26, rect((0, 0.5), (1, 0.5), (-200, 60), (0, -50)), MUTED,
              wrap=True),
        {'name': 'LightBar', 'components': [rect((0.5, 0.5), (0.5, 0.5), (520, 8), (0, -120))], 'children': [
            {'name': 'Red', 'components': [rect((0, 0), (0.5, 1), (0, 0)), image(POLICE_RED, False)]},
            {'name': 'Blue', 'components': [rect((0.5, 0), (1, 1), (0, 0)), image(POLICE_BLUE, False)]},
        ]},
    ]}
    models = [gun('Gun%d' % (i + 1), GUN_KINDS[i], i == 0) for i in range(len(GUNS))]
    c = canvas('Screen', 'GunSelectionHandler', 'CHOOSE YOUR GUNS', '选择枪械', 3, specs, GOLD,
               'START', '开始', 'start the level', '开始关卡')
    c['children'].append(loading)
    return {'scene': 'GunSelection', 'objects': services() + showroom(CAMERA_POS, CAMERA_ROT, GOLD) + [
        {'name': 'Screen', 'components': [{'type': 'GunSelectionHandler', 'fields': fields}]},
        group('Models', models),
        c,
    ]}


def main():
    hand_guns()
    for s in (bike_scene(), character_scene(), gun_scene()):
        out = os.path.join(CONTENT, 'scenes', s['scene'] + '.scene.json')
        write_json(out, s)


if __name__ == '__main__':
    main()
