#!/usr/bin/env python3
"""Writes content/scenes/LevelSelect.scene.json: the chapter choice, the level list of each chapter
and the chapter unlock panel. The chapter panel (ModeSelect) is opaque and lies over both level
lists, so the list a chapter button switches on only shows once the panel is hidden. Each chapter
has its own LevelsHandler (under /Levels); it makes one button per level of its chapter, as the
chapter index content/levels/chapters.json lists them, from the hidden template button written here.

    python3 tools/level_select_scene.py
"""
import os

import scenegen
from scenegen import (GOLD, GREEN, MUTED, NAVY, PANEL, POLICE_BLUE, POLICE_RED, ROOT, WHITE, call, fill, image,
                      label, rect, write_json)

OUT = os.path.join(ROOT, 'content', 'scenes', 'LevelSelect.scene.json')

LEVEL_INDEX = 'levels/chapters.json'

# Closed levels: a dark slate button showing a padlock (LevelButtonLook swaps the faces).
OPEN_TINT = [1, 1, 1, 1]
PRESSED_TINT = [0.8, 0.8, 0.8, 1]
LOCKED_TINT = [0.3, 0.32, 0.38, 1]
LOCKED_TEXT = '#9aa6bfff'


def button(name, r, color, calls, children, interactable=True, tints=False):
    colors = {'normalColor': OPEN_TINT, 'pressedColor': PRESSED_TINT, 'disabledColor': LOCKED_TINT} if tints else None
    return scenegen.button(name, r, color, calls, children, interactable=interactable, colors=colors)


def back_button(calls):
    return button('Back', rect((0, 1), (0, 1), (190, 70), (30, -22), (0, 1)), PANEL, calls,
                  [label('Label', 'BACK', '返回', 30, fill(), bold=True)])


def header(en, zh, sub_en, sub_zh):
    return [
        label('Title', en, zh, 60, rect((0, 1), (1, 1), (0, 90), (0, -12), (0.5, 1)), GOLD, bold=True),
        label('Subtitle', sub_en, sub_zh, 26, rect((0, 1), (1, 1), (0, 40), (0, -100), (0.5, 1)), MUTED),
    ]


def level_list(chapter):
    handler = '/Levels/Chapter%d' % chapter
    colour = POLICE_BLUE if chapter == 1 else POLICE_RED
    # The template sits where the middle of the rows goes; LevelsHandler lays the copies out round it.
    w, h = 230, 190
    path = '/Canvas/Chapter%dLevels/Grid/Template' % chapter
    b = button(
        'Template', rect((0.5, 0.5), (0.5, 0.5), (w, h), (0, -40)), colour,
        [call(handler, 'PlayLevel', 'LevelsHandler', 1)],
        [{'name': 'Open', 'components': [fill()], 'children': [
            label('Number', '1', None, 84, rect((0, 0), (1, 1), (0, -50), (0, 18)), WHITE, bold=True),
            label('Caption', 'LEVEL', '关卡', 26, rect((0, 0), (1, 0), (0, 44), (0, 12), (0.5, 0)), WHITE,
                  bold=True)]},
         {'name': 'Shut', 'active': False, 'components': [fill()], 'children': [
             {'name': 'Padlock', 'components': [rect((0.5, 0.5), (0.5, 0.5), (72, 84), (0, 22)),
                                                {'type': 'Image', 'fields': {'sprite': 'ui/padlock.png',
                                                                             'preserveAspect': True,
                                                                             'raycastTarget': False}}]},
             label('Caption', 'LEVEL 1', '关卡 1', 26,
                   rect((0, 0), (1, 0), (0, 44), (0, 12), (0.5, 0)), LOCKED_TEXT, bold=True)]}],
        interactable=False, tints=True)
    b['active'] = False
    b['components'].append({'type': 'LevelButtonLook', 'fields': {
        'button': {'ref': path, 'component': 'Button'},
        'openLook': {'ref': path + '/Open'},
        'lockedLook': {'ref': path + '/Shut'}}})
    buttons = [b]
    return {
        'name': 'Chapter%dLevels' % chapter,
        'active': chapter == 1,
        'components': [fill()],
        'children': header('CHAPTER %d' % chapter, '第%s章' % '一二'[chapter - 1],
                           'CHOOSE A LEVEL · LOCKED LEVELS OPEN AS YOU WIN',
                           '选择关卡 · 胜利后解锁下一关') + [
            {'name': 'Grid', 'components': [fill()], 'children': buttons},
            back_button([call(handler, 'BackLevelBtn', 'LevelsHandler'),
                         call('/Canvas/ModeSelect', 'SetActive', arg=True)]),
        ],
    }


def chapter_card(chapter, en_sub, zh_sub, calls):
    colour = POLICE_BLUE if chapter == 1 else POLICE_RED
    x = -270 if chapter == 1 else 270
    return button('Chapter%d' % chapter, rect((0.5, 0.5), (0.5, 0.5), (460, 330), (x, -40)), colour, calls, [
        label('Name', 'CHAPTER %d' % chapter, '第%s章' % '一二'[chapter - 1], 58,
              rect((0, 1), (1, 1), (0, 80), (0, -40), (0.5, 1)), WHITE, bold=True),
        label('About', en_sub, zh_sub, 28, rect((0, 0.5), (1, 0.5), (-40, 80), (0, -10)), WHITE),
        label('Levels', 'LEVELS', '关卡', 30, rect((0, 0), (1, 0), (0, 50), (0, 26), (0.5, 0)),
              GOLD, bold=True),
    ])


def mode_select():
    c1 = '/Canvas/Chapter1Levels'
    c2 = '/Canvas/Chapter2Levels'
    return {
        'name': 'ModeSelect',
        'components': [fill(), image(NAVY)],
        'children': header('SELECT CHAPTER', '选择章节', 'THE CITY NEEDS YOU, OFFICER', '城市需要你，警官') + [
            {'name': 'LightBar', 'components': [rect((0.5, 1), (0.5, 1), (520, 8), (0, -146))], 'children': [
                {'name': 'Red', 'components': [rect((0, 0), (0.5, 1), (0, 0)), image(POLICE_RED, False)]},
                {'name': 'Blue', 'components': [rect((0.5, 0), (1, 1), (0, 0)), image(POLICE_BLUE, False)]},
            ]},
            chapter_card(1, 'Chase the gangster cars\nthrough the streets', '在街头追捕黑帮车辆', [
                call(c2, 'SetActive', arg=False),
                call(c1, 'SetActive', arg=True),
                call('/Levels/Chapter1', 'ModeSelection', 'LevelsHandler', True),
                call('/Canvas/ModeSelect', 'SetActive', arg=False),
            ]),
            chapter_card(2, 'Bring down the gang\'s\nhelicopters', '击落黑帮的直升机', [
                call(c1, 'SetActive', arg=False),
                call(c2, 'SetActive', arg=True),
                call('/Levels/Chapter2', 'ModeSelection', 'LevelsHandler', False),
            ]),
            label('Hint', 'Clear every level of Chapter 1 to open Chapter 2, or watch a video',
                  '通关第一章的全部关卡即可开启第二章，或观看视频解锁', 24,
                  rect((0, 0), (1, 0), (0, 50), (0, 40), (0.5, 0)), MUTED),
            back_button([call('/Levels/Chapter1', 'BackBtn', 'LevelsHandler')]),
        ],
    }


def coins():
    return {'name': 'Coins', 'components': [rect((1, 1), (1, 1), (270, 70), (-30, -22), (1, 1)), image(PANEL, False),
                                            {'type': 'CoinsLabel',
                                             'fields': {'amount': {'ref': '/Canvas/Coins/Amount', 'component': 'Text'}}}],
            'children': [
                {'name': 'Icon', 'components': [rect((0, 0.5), (0, 0.5), (52, 52), (12, 0), (0, 0.5)),
                                                {'type': 'Image', 'fields': {'sprite': 'ui/coin.png', 'preserveAspect': True,
                                                                             'raycastTarget': False}}]},
                label('Amount', '0', None, 36, rect((0, 0), (1, 1), (-84, 0), (30, 0)), GOLD, bold=True,
                      align='MiddleRight'),
            ]}


def unlock_panel():
    return {
        'name': 'UnlockPanel',
        'active': False,
        'components': [{'type': 'Canvas', 'fields': {'sortingOrder': 5}}, fill(),
                       {'type': 'UnlockPanel'}],
        'children': [
            {'name': 'Shade', 'components': [fill(), image('#000000b8')]},
            {'name': 'Panel', 'components': [rect((0.5, 0.5), (0.5, 0.5), (700, 430)), image(PANEL)], 'children': [
                {'name': 'Stripe', 'components': [rect((0, 1), (1, 1), (0, 10), (0, 0), (0.5, 1)),
                                                   image(POLICE_RED, False)]},
                label('Title', 'CHAPTER 2 IS LOCKED', '第二章未解锁', 46,
                      rect((0, 1), (1, 1), (0, 70), (0, -34), (0.5, 1)), GOLD, bold=True),
                label('Message', 'Watch a video to the end to open Chapter 2 now.\n'
                      'Clearing every level of Chapter 1 opens it too.',
                      '完整观看视频即可立即开启第二章。\n通关第一章的全部关卡也能开启。', 28,
                      rect((0, 0.5), (1, 0.5), (-60, 120), (0, 20))),
                button('Watch', rect((0.5, 0), (0.5, 0), (360, 84), (0, 40), (0.5, 0)), GREEN,
                       [call('/Canvas/UnlockPanel', 'btnUnlockChapters', 'UnlockPanel')],
                       [label('Label', 'WATCH VIDEO', '观看视频', 36, fill(), bold=True)]),
                button('Close', rect((1, 1), (1, 1), (64, 64), (-14, -20), (1, 1)), '#2a3658ff',
                       [call('/Canvas/UnlockPanel', 'HidePanel', 'UnlockPanel')],
                       [label('Label', 'X', None, 34, fill(), bold=True)]),
            ]},
        ],
    }


def handler(chapter):
    return {'name': 'Chapter%d' % chapter, 'components': [{'type': 'LevelsHandler', 'fields': {
        'ModeSelect': {'ref': '/Canvas/ModeSelect'},
        'Locked': True,
        'unlockPanel': {'ref': '/Canvas/UnlockPanel', 'component': 'UnlockPanel'},
        'levelIndex': LEVEL_INDEX,
        'chapter': chapter,
        'buttonTemplate': {'ref': '/Canvas/Chapter%dLevels/Grid/Template' % chapter},
        'countLabel': {'ref': '/Canvas/ModeSelect/Chapter%d/Levels' % chapter},
    }}]}


def scene():
    return {'scene': 'LevelSelect', 'objects': [
        {'name': 'Camera', 'tag': 'MainCamera', 'position': [0, 1, -10],
         'components': [{'type': 'Camera', 'fields': {'backgroundColor': '#0b1326ff'}}, {'type': 'AudioListener'}]},
        {'name': 'Levels', 'children': [handler(1), handler(2)]},
        {'name': 'Canvas', 'components': [{'type': 'Canvas'}, {'type': 'RectTransform'}], 'children': [
            {'name': 'Background', 'components': [fill(), image(NAVY, False)]},
            level_list(1),
            level_list(2),
            mode_select(),
            coins(),
            unlock_panel(),
        ]},
    ]}


def main():
    write_json(OUT, scene())


if __name__ == '__main__':
    main()
