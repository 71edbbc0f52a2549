#!/usr/bin/env python3
"""Writes content/prefabs/settings_panel.prefab.json: the settings panel the main menu and the pause
panel open (component SettingsScreen).

Page GAME: music and effects volume, steering and mouse sensitivity, mouse invert, the camera view a
level starts in, language, graphics, window mode and the frame-time read-out, each with < and >.
Page CONTROLS: every action of content/input_bindings.json with its key, its pad control riding
and on foot (a click waits for the new one), a line naming a clash, and RESET TO DEFAULTS.

    python3 tools/settings_panel.py
"""
import json
import os

import scenegen
from scenegen import (CONTENT, GOLD, MUTED, PANEL, PANEL_EDGE, POLICE_BLUE, POLICE_RED, WHITE, button, fill, image,
                      rect, top_left, write_json)


ROW = '#1c2a4cff'
SHADE = '#000000d0'

ROWS = [  # label en, zh
    ('MUSIC VOLUME', '音乐音量'),
    ('EFFECTS VOLUME', '音效音量'),
    ('STEERING SENSITIVITY', '转向灵敏度'),
    ('MOUSE SENSITIVITY', '鼠标灵敏度'),
    ('INVERT MOUSE', '鼠标反转'),
    ('CAMERA VIEW AT THE START', '开局视角'),
    ('LANGUAGE', '语言'),
    ('GRAPHICS', '画质'),
    ('WINDOW', '窗口模式'),
    ('FRAME TIME (F3)', '帧时间 (F3)'),
]

# In the order of SettingsScreen::Word.
WORDS = [
    ('ON', '开'), ('OFF', '关'), ('FOLLOW', '跟随'), ('VIEW', '视角'), ('SYSTEM', '跟随系统'),
    ('ENGLISH', 'English'), ('中文', '中文'), ('LOW', '低'), ('MEDIUM', '中'), ('HIGH', '高'),
    ('AUTOMATIC', '自动'), ('WINDOW', '窗口'), ('FULL SCREEN', '全屏'),
    ('Press a key for it (Esc keeps the old one)', '请按下新的按键（Esc 保留原来的）'),
    ('Press a pad button, trigger or stick for it', '请按下手柄上的按钮、扳机或摇杆'),
    ('%1 and %2 use the same key or pad control', '%1 与 %2 使用了同一个按键'),
    ('-', '-'),
]


# The panel's texts never wrap: rows are laid out for one line.
def text(en, zh, size, color=WHITE, bold=False, align='MiddleCenter'):
    return scenegen.text(en, zh, size, color, bold, align, wrap=False)


def label(name, en, zh, size, r, color=WHITE, bold=False, align='MiddleCenter'):
    return scenegen.label(name, en, zh, size, r, color, bold, align, wrap=False)


def call(operation, arg=None):
    return scenegen.call('.', operation, 'SettingsScreen', arg)


def game_page():
    rows = []
    for i, (en, zh) in enumerate(ROWS):
        y = -20 - i * 48
        rows.append({'name': 'Row%d' % (i + 1), 'components': [top_left((1080, 42), (40, y)), image(ROW, False)],
                     'children': [
                         label('Label', en, zh, 24, rect((0, 0), (0, 1), (560, 0), (24, 0), (0, 0.5)), WHITE,
                               align='MiddleLeft'),
                         button('Prev', rect((0, 0.5), (0, 0.5), (56, 36), (640, 0), (0, 0.5)), PANEL_EDGE,
                                [call('Prev', i)], [label('Label', '<', None, 26, fill(), bold=True)]),
                         label('Value', '', None, 26, rect((0, 0.5), (0, 0.5), (260, 36), (706, 0), (0, 0.5)), GOLD,
                               bold=True),
                         button('Next', rect((0, 0.5), (0, 0.5), (56, 36), (976, 0), (0, 0.5)), PANEL_EDGE,
                                [call('Next', i)], [label('Label', '>', None, 26, fill(), bold=True)]),
                     ]})
    return {'name': 'Page1', 'components': [rect((0, 1), (1, 1), (0, 500), (0, -130), (0.5, 1))], 'children': rows}


def controls_page(actions):
    children = []
    half = (len(actions) + 1) // 2
    cols = [(20, 'KeysHeader'), (600, 'KeysHeader2')]
    for x, name in cols:
        children.append({'name': name, 'components': [top_left((560, 30), (x, 0))], 'children': [
            label('Action', 'ACTION', '动作', 18, top_left((230, 30), (0, 0)), MUTED, True, 'MiddleLeft'),
            label('Key', 'KEY', '键盘', 18, top_left((130, 30), (236, 0)), MUTED, True),
            label('Pad', 'PAD: BIKE', '手柄：骑车', 18, top_left((96, 30), (372, 0)), MUTED, True),
            label('PadFoot', 'PAD: FOOT', '手柄：步行', 18, top_left((96, 30), (472, 0)), MUTED, True),
        ]})
    for i, a in enumerate(actions):
        col, row = (0, i) if i < half else (1, i - half)
        x, y = cols[col][0], -34 - row * 41
        n = i + 1
        fixed = a.get('remappable', True) is False
        cells = [label('Label', a['en'], a['zh'], 18, top_left((230, 36), (8, 0)), WHITE, align='MiddleLeft')]
        for cname, op, cx, w in (('Key', 'BindKey', 236, 130), ('Pad', 'BindPad', 372, 96),
                                 ('PadFoot', 'BindPadFoot', 472, 96)):
            face = [label('Label', '', None, 17, fill(), WHITE, True)]
            if fixed:
                cells.append({'name': cname, 'components': [top_left((w, 34), (cx, -1)), image(PANEL, False)],
                              'children': face})
            else:
                cells.append(button(cname, top_left((w, 34), (cx, -1)), PANEL_EDGE, [call(op, n)], face))
        children.append({'name': 'Action%d' % n, 'components': [top_left((572, 36), (x, y)), image(ROW, False)],
                         'children': cells})
    children.append(button('Reset', rect((0, 0), (0, 0), (300, 48), (20, 0), (0, 0)), POLICE_RED,
                           [call('ResetBindings')],
                           [label('Label', 'RESET TO DEFAULTS', '恢复默认按键', 22, fill(), bold=True)]))
    return {'name': 'Page2', 'components': [rect((0, 1), (1, 1), (0, 500), (0, -130), (0.5, 1))],
            'children': children, 'active': False}


def panel():
    actions = json.load(open(os.path.join(CONTENT, 'input_bindings.json'), encoding='utf-8'))['actions']
    base = './Panel/Box/'
    page2 = base + 'Page2/'
    half = (len(actions) + 1) // 2

    def cell(i, name):
        return {'ref': page2 + 'Action%d/%s/Label' % (i + 1, name), 'component': 'Text'}

    screen = {'type': 'SettingsScreen', 'fields': {
        'Panel': {'ref': './Panel'},
        'Pages': [{'ref': base + 'Page1'}, {'ref': base + 'Page2'}],
        'Values': [{'ref': base + 'Page1/Row%d/Value' % (i + 1), 'component': 'Text'} for i in range(len(ROWS))],
        'KeyTexts': [cell(i, 'Key') for i in range(len(actions))],
        'PadTexts': [cell(i, 'Pad') for i in range(len(actions))],
        'PadFootTexts': [cell(i, 'PadFoot') for i in range(len(actions))],
        'Prompt': {'ref': base + 'Prompt', 'component': 'Text'},
        'WordsEn': [w[0] for w in WORDS],
        'WordsZh': [w[1] for w in WORDS],
    }}
    assert half <= 12
    box = {'name': 'Box', 'components': [rect((0.5, 0.5), (0.5, 0.5), (1200, 690)), image(PANEL)], 'children': [
        {'name': 'Stripe', 'components': [rect((0, 1), (1, 1), (0, 8), (0, 0), (0.5, 1)), image(POLICE_BLUE, False)]},
        label('Title', 'SETTINGS', '设置', 44, rect((0, 1), (1, 1), (0, 60), (0, -18), (0.5, 1)), GOLD, bold=True),
        button('TabGame', rect((0.5, 1), (0.5, 1), (220, 44), (-120, -82), (0.5, 1)), POLICE_BLUE,
               [call('ShowPage', 1)], [label('Label', 'GAME', '游戏', 24, fill(), bold=True)]),
        button('TabControls', rect((0.5, 1), (0.5, 1), (220, 44), (120, -82), (0.5, 1)), POLICE_BLUE,
               [call('ShowPage', 2)], [label('Label', 'CONTROLS', '按键', 24, fill(), bold=True)]),
        game_page(),
        controls_page(actions),
        label('Prompt', '', None, 20, rect((0, 0), (1, 0), (-400, 36), (180, 80), (0.5, 0)), GOLD),
        button('Back', rect((1, 0), (1, 0), (200, 56), (-24, 20), (1, 0)), PANEL_EDGE, [call('Close')],
               [label('Label', 'BACK', '返回', 26, fill(), bold=True)]),
    ]}
    return {'prefab': 'SettingsPanel', 'root': {
        'name': 'Settings',
        'components': [{'type': 'Canvas', 'fields': {'sortingOrder': 1100}}, {'type': 'RectTransform'}, screen],
        'children': [{'name': 'Panel', 'components': [fill(), image(SHADE)], 'children': [box]}],
    }}


def main():
    path = os.path.join(CONTENT, 'prefabs', 'settings_panel.prefab.json')
    write_json(path, panel())


if __name__ == '__main__':
    main()
