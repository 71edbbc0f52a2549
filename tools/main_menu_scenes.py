#!/usr/bin/env python3
"""Writes content/scenes/MainMenu.scene.json and content/scenes/Store.scene.json.

The main menu: title, the coin balance, PLAY (level selection), COIN STORE, a small button to the
test track, SETTINGS (the settings panel, a prefab written by tools/settings_panel.py), the exit
panel, the host's information row (privacy policy, more games, log-out, support
mail; hidden until the host's channel settings ask for them), the ad icon, and the daily-reward and
rate-us dialogs (prefabs, over everything). The store: the balance and one offer, 2500 coins for a
reward video watched to the end. Also draws the menus' coin (assets/ui/menu_coin.png) with
ImageMagick.

    python3 tools/main_menu_scenes.py
"""
import math
import os
import subprocess

import scenegen
from scenegen import (GOLD, GREEN, MUTED, NAVY, PANEL, PANEL_EDGE, POLICE_BLUE, POLICE_RED, ROOT, WHITE, button, call,
                      centre, fill, label, rect, text, write_json)

SCENES = os.path.join(ROOT, 'content', 'scenes')

STORE_GOLD = '#c98a12ff'
SHADE = '#000000b8'
COIN = 'ui/menu_coin.png'



def dev_only(obj):
    """Shown only in a developer run (play --dev)."""
    obj['components'].append({'type': 'DevOnly'})
    return obj

def image(color, raycast=True, sprite=None):
    return scenegen.image(color, raycast, sprite, preserve=bool(sprite))


def picture(name, r, sprite, color=WHITE):
    return {'name': name, 'components': [r, image(color, False, sprite)]}


def coins_pill(amount_name='Amount'):
    """The balance, top right: a coin and the number."""
    return {'name': 'Coins', 'components': [rect((1, 1), (1, 1), (280, 76), (-30, -24), (1, 1)), image(PANEL, False)],
            'children': [
                {'name': 'Edge', 'components': [rect((0, 0), (0, 1), (6, 0), (0, 0), (0, 0.5)),
                                                image(GOLD, False)]},
                picture('Icon', rect((0, 0.5), (0, 0.5), (60, 60), (18, 0), (0, 0.5)), COIN),
                label(amount_name, '0', None, 44, rect((0, 0), (1, 1), (-100, 0), (30, 0)), GOLD, bold=True,
                      align='MiddleRight'),
            ]}


def light_bar(y, width=560):
    return {'name': 'LightBar', 'components': [rect((0.5, 1), (0.5, 1), (width, 8), (0, y))], 'children': [
        {'name': 'Red', 'components': [rect((0, 0), (0.5, 1), (0, 0)), image(POLICE_RED, False)]},
        {'name': 'Blue', 'components': [rect((0.5, 0), (1, 1), (0, 0)), image(POLICE_BLUE, False)]},
    ]}


def skyline():
    """Dark blocks along the bottom, a few lit windows: the city at night."""
    blocks = [(-600, 90, 150), (-520, 70, 220), (-450, 110, 130), (-360, 80, 260), (-280, 100, 170),
              (-190, 70, 120), (-110, 120, 200), (-10, 80, 150), (80, 100, 240), (180, 70, 140),
              (260, 110, 190), (360, 80, 280), (450, 100, 160), (540, 90, 230), (620, 60, 140)]
    out = []
    for i, (x, w, h) in enumerate(blocks):
        windows = []
        for row in range(1, h // 46):
            for col in (-1, 1):
                if (i + row + col) % 3 == 0:
                    continue
                windows.append({'name': 'W%d%s' % (row, 'L' if col < 0 else 'R'),
                                'components': [rect((0.5, 1), (0.5, 1), (14, 18), (col * w / 4, -row * 44)),
                                               image('#f2c14e55', False)]})
        out.append({'name': 'Block%d' % (i + 1),
                    'components': [rect((0.5, 0), (0.5, 0), (w, h), (x, 0), (0.5, 0)), image('#121c36ff', False)],
                    'children': windows})
    return {'name': 'Skyline', 'components': [fill()], 'children': out}


def dialog_panel(name, component, title_en, title_zh, yes_en, yes_zh, yes_op):
    """A panel component's own object: hidden, over the menu, yes and no."""
    ref = '/' + name
    return {
        'name': name, 'active': False,
        'components': [{'type': 'Canvas', 'fields': {'sortingOrder': 10}}, {'type': 'RectTransform'},
                       {'type': component}],
        'children': [
            {'name': 'Shade', 'components': [fill(), image(SHADE)]},
            {'name': 'Panel', 'components': [centre((640, 330)), image(PANEL)], 'children': [
                {'name': 'Stripe', 'components': [rect((0, 1), (1, 1), (0, 10), (0, 0), (0.5, 1)),
                                                   image(POLICE_RED, False)]},
                label('Title', title_en, title_zh, 44, rect((0, 1), (1, 1), (0, 80), (0, -50), (0.5, 1)), GOLD,
                      bold=True),
                button('Yes', rect((0.5, 0), (0.5, 0), (240, 84), (-140, 44), (0.5, 0)), POLICE_RED,
                       [call(ref, yes_op, component)], [label('Label', yes_en, yes_zh, 34, fill(), bold=True)]),
                button('No', rect((0.5, 0), (0.5, 0), (240, 84), (140, 44), (0.5, 0)), POLICE_BLUE,
                       [call(ref, 'HidePanel', component)], [label('Label', 'NO', '取消', 34, fill(), bold=True)]),
            ]},
        ],
    }


def info_row():
    """The host's buttons, bottom right, and the support mail, bottom left: hidden until the channel
    settings show them."""
    def small(name, en, zh, x, calls):
        return button(name, rect((1, 0), (1, 0), (200, 56), (x, 24), (1, 0)), PANEL_EDGE, calls,
                      [label('Label', en, zh, 24, fill(), bold=True)], active=False)
    view = '/Canvas/Info'
    return {'name': 'Info', 'components': [fill(), {'type': 'AdShowView', 'fields': {
        'policyButton': {'ref': view + '/Policy', 'component': 'Button'},
        'moreButton': {'ref': view + '/More', 'component': 'Button'},
        'resButton': {'ref': view + '/Logout', 'component': 'Button'},
        'emailText': {'ref': view + '/Mail', 'component': 'Text'},
    }}], 'children': [
        small('Policy', 'PRIVACY', '隐私政策', -30, [call(view, 'OnClickPolicyButton', 'AdShowView')]),
        small('More', 'MORE GAMES', '更多游戏', -250, [call(view, 'OnClickMoreButton', 'AdShowView')]),
        small('Logout', 'LOG OUT', '退出登录', -470, [call('/LogoutPanel', 'ShowPanel', 'LogoutPanel')]),
        {'name': 'Mail', 'active': False,
         'components': [rect((0, 0), (0, 0), (520, 40), (30, 30), (0, 0))] + text('Email:', None, 22, MUTED,
                                                                                 align='MiddleLeft')},
    ]}


def main_menu():
    menu = '/MainMenu'
    return {'scene': 'MainMenu', 'objects': [
        {'name': 'Camera', 'tag': 'MainCamera', 'position': [0, 1, -10],
         'components': [{'type': 'Camera', 'fields': {'backgroundColor': '#0b1326ff'}}, {'type': 'AudioListener'}]},
        {'name': 'MainMenu', 'components': [{'type': 'MainMenuHandler', 'fields': {
            'txtCoins': {'ref': '/Canvas/Coins/Amount', 'component': 'Text'}}}]},
        # The test track is a free ride outside the game's chain: a plain scene switch.
        {'name': 'Menu', 'components': [{'type': 'SceneSwitcher'}]},
        {'name': 'IconAd', 'components': [{'type': 'AdShowNotBtnView'}]},
        {'name': 'Canvas', 'components': [{'type': 'Canvas'}, {'type': 'RectTransform'}], 'children': [
            {'name': 'Background', 'components': [fill(), image(NAVY, False)]},
            skyline(),
            label('Title', 'SIREN CITY', '警笛之城', 96, rect((0, 1), (1, 1), (0, 120), (0, -44), (0.5, 1)), WHITE,
                  bold=True),
            light_bar(-170),
            label('Subtitle', 'POLICE BIKE CHASE', '警察摩托大追捕', 28,
                  rect((0, 1), (1, 1), (0, 40), (0, -188), (0.5, 1)), MUTED, bold=True),
            coins_pill(),
            button('Exit', rect((0, 1), (0, 1), (170, 64), (30, -30), (0, 1)), PANEL_EDGE,
                   [call('/ExitPanel', 'ShowPanel', 'ExitPanel')], [label('Label', 'EXIT', '退出', 28, fill(), bold=True)]),
            button('SettingsBtn', rect((0, 1), (0, 1), (210, 64), (216, -30), (0, 1)), PANEL_EDGE,
                   [call('/Settings', 'Open', 'SettingsScreen')],
                   [label('Label', 'SETTINGS', '设置', 28, fill(), bold=True)]),
            {'name': 'AdIcon', 'components': [rect((1, 1), (1, 1), (96, 96), (-30, -118), (1, 1)), image(PANEL_EDGE, False),
                                              {'type': 'AdShowIcon'}],
             'children': [label('Label', 'AD', None, 34, fill(), GOLD, bold=True)]},
            button('Play', centre((480, 116), (0, 10)), GREEN, [call(menu, 'PlayBtn', 'MainMenuHandler')],
                   [label('Label', 'PLAY', '开始游戏', 56, fill(), bold=True)]),
            button('Store', centre((480, 92), (0, -106)), STORE_GOLD, [call(menu, 'btnShop', 'MainMenuHandler')],
                   [picture('Icon', rect((0, 0.5), (0, 0.5), (60, 60), (26, 0), (0, 0.5)), COIN),
                    label('Label', 'COIN STORE', '金币商店', 40, fill(), bold=True)]),
            dev_only(button('Ride', centre((340, 64), (0, -200)), PANEL_EDGE,
                            [call('/Menu', 'Load', 'SceneSwitcher', 'TestTrack')],
                            [label('Label', 'TEST TRACK', '试驾场', 28, fill(), MUTED, bold=True)])),
            info_row(),
        ]},
        dialog_panel('ExitPanel', 'ExitPanel', 'QUIT THE GAME?', '退出游戏？', 'QUIT', '退出', 'ExitGame'),
        dialog_panel('LogoutPanel', 'LogoutPanel', 'LOG OUT?', '退出登录？', 'LOG OUT', '退出登录', 'LogoutGame'),
        {'prefab': 'prefabs/rate_us_dialog.prefab.json'},
        {'prefab': 'prefabs/daily_reward_dialog.prefab.json'},
        {'prefab': 'prefabs/settings_panel.prefab.json'},
    ]}


def store():
    handler = '/Store'
    offer = {'name': 'Offer', 'components': [centre((560, 470), (0, -60)), image(PANEL)], 'children': [
        {'name': 'Stripe', 'components': [rect((0, 1), (1, 1), (0, 10), (0, 0), (0.5, 1)), image(GOLD, False)]},
        picture('Coin', rect((0.5, 1), (0.5, 1), (130, 130), (0, -30), (0.5, 1)), COIN),
        label('Amount', '2500', None, 72, rect((0, 1), (1, 1), (0, 80), (0, -160), (0.5, 1)), GOLD, bold=True),
        label('Name', 'FREE COINS', '免费金币', 34, rect((0, 1), (1, 1), (0, 44), (0, -238), (0.5, 1)), WHITE,
              bold=True),
        label('About', 'Watch a video to the end', '完整观看视频即可获得', 24,
              rect((0, 1), (1, 1), (0, 34), (0, -290), (0.5, 1)), MUTED),
        button('Watch', rect((0.5, 0), (0.5, 0), (380, 86), (0, 30), (0.5, 0)), GREEN,
               [call(handler, 'btnBuyCoins4', 'StoreHandler')],
               [label('Label', 'WATCH VIDEO', '观看视频', 36, fill(), bold=True)]),
    ]}
    return {'scene': 'Store', 'objects': [
        {'name': 'Camera', 'tag': 'MainCamera', 'position': [0, 1, -10],
         'components': [{'type': 'Camera', 'fields': {'backgroundColor': '#0b1326ff'}}, {'type': 'AudioListener'}]},
        {'name': 'Store', 'components': [{'type': 'StoreHandler', 'fields': {
            'totalEarning': {'ref': '/Canvas/Coins/Amount', 'component': 'Text'}}}]},
        {'name': 'Canvas', 'components': [{'type': 'Canvas'}, {'type': 'RectTransform'}], 'children': [
            {'name': 'Background', 'components': [fill(), image(NAVY, False)]},
            skyline(),
            label('Title', 'COIN STORE', '金币商店', 60, rect((0, 1), (1, 1), (0, 90), (0, -12), (0.5, 1)), GOLD,
                  bold=True),
            label('Subtitle', 'COINS BUY BIKES, OFFICERS AND GUNS', '金币可购买摩托、角色和枪械', 26,
                  rect((0, 1), (1, 1), (0, 40), (0, -100), (0.5, 1)), MUTED),
            button('Back', rect((0, 1), (0, 1), (190, 70), (30, -22), (0, 1)), PANEL,
                   [call(handler, 'btnBack', 'StoreHandler')], [label('Label', 'BACK', '返回', 30, fill(), bold=True)]),
            coins_pill(),
            offer,
        ]},
    ]}


def draw_coin(size=128):
    """A gold coin with a darker rim and a police star."""
    path = os.path.join(ROOT, 'assets', COIN)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    c, r = size // 2, size // 2 - 3
    star = []
    for k in range(10):
        rad = (0.34 if k % 2 == 0 else 0.15) * size
        a = math.pi / 2 + k * math.pi / 5
        star.append('%.1f,%.1f' % (c + rad * math.cos(a), c - rad * math.sin(a)))
    subprocess.run(['convert', '-size', '%dx%d' % (size, size), 'xc:none',
                    '-fill', '#a86f0c', '-draw', 'circle %d,%d %d,%d' % (c, c, c, c - r),
                    '-fill', '#f7c843', '-draw', 'circle %d,%d %d,%d' % (c, c, c, c - r + size // 12),
                    '-fill', '#ffe38a', '-draw', 'circle %d,%d %d,%d' % (c - size // 10, c - size // 10, c - size // 10,
                                                                        c - size // 10 - size // 7),
                    '-fill', '#d9961a', '-draw', 'polygon ' + ' '.join(star),
                    '-strip', '-define', 'png:exclude-chunks=date,time', path], check=True)
    print('wrote', os.path.relpath(path, ROOT))


def main():
    draw_coin()
    for name, scene in (('MainMenu', main_menu()), ('Store', store())):
        path = os.path.join(SCENES, name + '.scene.json')
        write_json(path, scene)


if __name__ == '__main__':
    main()
