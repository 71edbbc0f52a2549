#!/usr/bin/env python3
"""Fails when a checked-in file differs from what the tool that writes it writes today.

Every generator runs, in the order below, on a temporary copy of tools/, content/ and assets/ (so
a tool that reads another's output sees the fresh one), and every file it leaves there must equal the
repository's. A new generator joins with one line in GENERATORS: its script under tools/ and its
arguments, or that and a folder the tool writes on its own, where a file it no longer writes is a
fault too. The soundgen clips are checked by their own program.

    tools/check_generated.py [source root [tool...]]    (named tools instead of the list)
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

GENERATORS = [
    ['vehicle_prefabs.py'],
    ['test_city.py'],
    ['bike_prefabs.py'],
    ['main_menu_scenes.py'],
    ['level_select_scene.py'],
    ['loadout_scenes.py'],
    ['settings_panel.py'],
    (['city.py'], 'content/world/city'),
]
COPIED = ['tools', 'content', 'assets']
CHECKED = ['content', 'assets']


def changed_files(tmp, root):
    """Files under the checked folders of tmp that are new or differ from root's."""
    out = []
    for top in CHECKED:
        for dirpath, _, files in os.walk(os.path.join(tmp, top)):
            for f in files:
                rel = os.path.relpath(os.path.join(dirpath, f), tmp)
                mine = os.path.join(root, rel)
                if not os.path.exists(mine) or not filecmp.cmp(os.path.join(tmp, rel), mine, shallow=False):
                    out.append(rel)
    return sorted(out)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    generators = [[t] for t in sys.argv[2:]] or GENERATORS
    faults = []
    with tempfile.TemporaryDirectory(prefix='sc-generated-') as tmp:
        for top in COPIED:
            if not os.path.isdir(os.path.join(root, top)):
                continue
            shutil.copytree(os.path.join(root, top), os.path.join(tmp, top), ignore=shutil.ignore_patterns('__pycache__'))
        for entry in generators:
            gen, owned = entry if isinstance(entry, tuple) else (entry, None)
            if owned:
                shutil.rmtree(os.path.join(tmp, owned), ignore_errors=True)
            before = set(changed_files(tmp, root))
            run = subprocess.run([sys.executable, os.path.join(tmp, 'tools', gen[0])] + gen[1:], cwd=tmp,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0:
                faults.append(f'tools/{gen[0]} failed ({run.returncode}):\n{run.stdout}')
                continue
            for rel in changed_files(tmp, root):
                if rel not in before:
                    faults.append(f'{rel} is not what tools/{" ".join(gen)} writes: run it and commit the result')
            if owned:
                for dirpath, _, files in os.walk(os.path.join(root, owned)):
                    for f in sorted(files):
                        rel = os.path.relpath(os.path.join(dirpath, f), root)
                        if not os.path.exists(os.path.join(tmp, rel)):
                            faults.append(f'{rel} is no longer written by tools/{gen[0]}: remove it')
    for f in faults:
        print(f)
    if faults:
        print(f'{len(faults)} generated file(s) out of date')
        return 1
    print(f'{len(generators)} generators write exactly the checked-in files')
    return 0


if __name__ == '__main__':
    sys.exit(main())
