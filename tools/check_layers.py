#!/usr/bin/env python3
"""Fails when a source includes a header from a layer above its own, or when two libraries include
each other (directly or round a longer loop).

Layers, lowest first: engine, kits, game, frontend, app. tests/, bench/, tools/ and fuzz/ may include
anything. A library is a folder of its layer (engine/physics, kits/shooter, game/services; the files
straight in game/ are the library "game").

    tools/check_layers.py [source root]
"""
import os
import re
import sys

LAYERS = ["engine", "kits", "game", "frontend", "app"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def library_of(path):
    """'game/services/Foo.h' -> 'game/services'; 'game/GameBoot.h' -> 'game'; 'app/x.cpp' -> 'app'."""
    parts = path.split("/")
    if parts[0] in ("frontend", "app") or len(parts) < 3:
        return parts[0]
    return parts[0] + "/" + parts[1]


def sources(root):
    for layer in LAYERS:
        for dirpath, _, files in os.walk(os.path.join(root, layer)):
            for f in sorted(files):
                if f.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(dirpath, f)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def find_cycle(graph):
    """One loop in the library graph as a list of libraries, or None."""
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = []
    graph = {}
    where = {}  # (from library, to library) -> first include seen, for the message
    for src in sources(root):
        with open(os.path.join(root, src), encoding="utf-8") as f:
            text = f.read()
        own = LAYERS.index(src.split("/")[0])
        for inc in INCLUDE.findall(text):
            top = inc.split("/")[0]
            if top not in LAYERS:
                continue  # a header next to the file, or a library's own
            if LAYERS.index(top) > own:
                faults.append(f"{src}: includes \"{inc}\" from {top}, a layer above {LAYERS[own]}")
            a, b = library_of(src), library_of(inc)
            if a != b:
                graph.setdefault(a, set()).add(b)
                where.setdefault((a, b), f"{src} includes \"{inc}\"")
    for f in faults:
        print(f)
    cycle = find_cycle(graph)
    if cycle:
        print("libraries include each other: " + " -> ".join(cycle))
        for i in range(len(cycle) - 1):
            print("  " + where[(cycle[i], cycle[i + 1])])
    if faults or cycle:
        print(f"{len(faults) + bool(cycle)} layering fault(s); a shared piece belongs in the lower library")
        return 1
    print("layers hold: engine < kits < game < frontend < app, no include cycles between libraries")
    return 0


if __name__ == "__main__":
    sys.exit(main())
