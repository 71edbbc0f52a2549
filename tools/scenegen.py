"""The pieces our scene and prefab writers build their JSON from: UI rectangles, images, texts with
their Chinese words, buttons and their calls, meshes and groups, and the file writer. Each returns
the plain dict the scene loader reads (docs/ARCHITECTURE.md, scene files); keys are added in a fixed
order so that a tool writes the same bytes every run (tools/check_generated.py holds them to that).

    from scenegen import rect, label, button, write_json
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, 'content')

# The menus' palette.
NAVY = '#0b1326ff'
PANEL = '#16213dff'
PANEL_EDGE = '#2a3658ff'
WHITE = '#ffffffff'
GOLD = '#f2c14eff'
MUTED = '#9fb0d0ff'
POLICE_BLUE = '#1f6febff'
POLICE_RED = '#d62839ff'
GREEN = '#2e9e44ff'


# ---- UI ----------------------------------------------------------------------------------------

def rect(amin, amax, size, pos=(0, 0), pivot=(0.5, 0.5)):
    return {'type': 'RectTransform', 'fields': {'anchorMin': list(amin), 'anchorMax': list(amax),
                                                 'sizeDelta': list(size), 'anchoredPosition': list(pos),
                                                 'pivot': list(pivot)}}


def centre(size, pos=(0, 0)):
    return rect((0.5, 0.5), (0.5, 0.5), size, pos)


def top_left(size, pos):
    return rect((0, 1), (0, 1), size, pos, (0, 1))


def fill():
    return rect((0, 0), (1, 1), (0, 0))


def image(color, raycast=True, sprite=None, preserve=False):
    f = {'color': color}
    if sprite:
        f['sprite'] = sprite
    if preserve:
        f['preserveAspect'] = True
    if not raycast:
        f['raycastTarget'] = False
    return {'type': 'Image', 'fields': f}


def text(en, zh, size, color=WHITE, bold=False, align='MiddleCenter', wrap=None):
    """A Text and, when there are Chinese words, the language component that swaps them in.
    wrap: None leaves the field out (the component's default), True or False writes it."""
    f = {'text': en, 'fontSize': size, 'color': color, 'bold': bold, 'alignment': align}
    if wrap is not None:
        f['wrap'] = wrap
    comps = [{'type': 'Text', 'fields': f}]
    if zh is not None:
        comps.append({'type': 'LanguageTextComponent', 'fields': {'EnglishText': en, 'ChineseText': zh}})
    return comps


def label(name, en, zh, size, r, color=WHITE, bold=False, align='MiddleCenter', wrap=None):
    return {'name': name, 'components': [r] + text(en, zh, size, color, bold, align, wrap)}


def call(ref, operation, component=None, arg=None):
    """One persistent call of a button or event: operation on the object at ref."""
    target = {'ref': ref}
    if component:
        target['component'] = component
    c = {'target': target, 'operation': operation}
    if arg is not None:
        c['arg'] = arg
    return c


def button(name, r, color, calls, children, active=True, interactable=True, colors=None):
    """colors: extra Button fields (normalColor, pressedColor, ...)."""
    f = {'onClick': calls}
    if not interactable:
        f['interactable'] = False
    if colors:
        f.update(colors)
    o = {'name': name, 'components': [r, image(color), {'type': 'Button', 'fields': f}], 'children': children}
    if not active:
        o['active'] = False
    return o


# ---- 3D ----------------------------------------------------------------------------------------

def rounded(v, digits=4):
    return [round(x, digits) for x in v]


def mesh(name, prim, color, pos=None, scale=None, rot=None, shadows=None, tag=None, layer=None, collider=False,
         children=None, unlit=False, digits=4):
    """An object drawn as one primitive; collider adds a box collider of its size."""
    o = {'name': name}
    if tag:
        o['tag'] = tag
    if layer is not None:
        o['layer'] = layer
    if pos is not None:
        o['position'] = rounded(pos, digits)
    if rot is not None:
        o['rotation'] = rounded(rot, digits)
    if scale is not None:
        o['scale'] = rounded(scale, digits)
    f = {'primitive': prim, 'color': color}
    if shadows is not None:
        f['castShadows'] = shadows
    if unlit:
        f['unlit'] = True
    o['components'] = [{'type': 'MeshRenderer', 'fields': f}]
    if collider:
        o['components'].append({'type': 'BoxCollider'})
    if children:
        o['children'] = children
    return o


def group(name, children, pos=None, rot=None, active=None, scale=None, digits=4):
    o = {'name': name}
    if active is not None:
        o['active'] = active
    if pos is not None:
        o['position'] = rounded(pos, digits)
    if rot is not None:
        o['rotation'] = rounded(rot, digits)
    if scale is not None:
        o['scale'] = rounded(scale, digits)
    o['children'] = children
    return o


# ---- files -------------------------------------------------------------------------------------

def write_json(path, doc, indent=1, root=ROOT, note=None):
    """Writes doc as our content files are written (UTF-8, a newline at the end) and says so."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(doc, f, ensure_ascii=False, indent=indent)
        f.write('\n')
    print('wrote', os.path.relpath(path, root), *([note] if note else []))
