#!/usr/bin/env python3
"""Writes the city the game is played in, from one seed:

  content/prefabs/city.prefab.json      the city: merged meshes per district and material, their
                                        colliders per surface, street lamps, the edge walls
  content/world/city/*.mesh             the merged meshes (format: engine/core/MeshFile.h)
  content/world/city/*.png              the surface textures and the street plan for the minimap
  content/world/city.roads.json         the road graph for the AI drivers (docs/road-graph.md)
  content/world/city.places.json        named places for level authors (docs/city.md)
  content/scenes/City.scene.json        a scene to look at it: the city, a day sky, the bike

About 800 x 800 m: a grid of blocks, a ring road round downtown, two diagonal avenues, a raised
highway over downtown, a river with two bridges, the docks north of it, a park with dirt tracks and
jump ramps in the west, suburbs in the south and an old brick quarter in the east. The navigation
mesh is built from the scene by `sirencity navmesh build scenes/City.scene.json nav/City.nav`.

    python3 tools/city.py            # writes into the repository
    python3 tools/city.py --out DIR  # writes the same files under DIR (the currency check)
"""
import argparse
import json
import math
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = 1207
GROUND = 8
HALF = 400.0          # the city spans -HALF..HALF on x and z
EDGE_STREET = 370.0   # the outermost streets
STREET_W = 12.0       # two lanes and their gutters
RING_W = 16.0
AVENUE_W = 14.0
HIGHWAY_W = 12.0
HIGHWAY_Y = 6.5
HIGHWAY_Z = 35.0
SIDEWALK = 3.0
KERB = 0.12
RIVER = (262.0, 298.0)  # z of the two banks
WATER_Y = -2.2
BED_Y = -5.0
BRIDGES_X = (-100.0, 105.0)

XS = [-370, -295, -230, -170, -100, -30, 40, 105, 170, 235, 300, 370]
ZS = [-370, -300, -235, -170, -100, -30, 100, 170, 240, 320, 370]
X_NAMES = 'ABCDEFGHIJKL'
PARK = (-370.0, -30.0, -170.0, 240.0)  # x0, z0, x1, z1 between street centre lines

rnd = random.Random(SEED)


def r3(v):
    return [round(float(x), 3) for x in v]


# ---------------------------------------------------------------------------------------------
# Districts

def district_at(x, z):
    if z > RIVER[1]:
        return 'docks'
    if PARK[0] <= x <= PARK[2] and PARK[1] <= z <= PARK[3]:
        return 'park'
    if abs(x) <= 170 and abs(z) <= 170 and abs(x) + abs(z) <= 290:
        return 'downtown'
    if z < -170 or x < -170:
        return 'suburbs'
    return 'oldtown'


DISTRICTS = ['downtown', 'docks', 'suburbs', 'park', 'oldtown']

# ---------------------------------------------------------------------------------------------
# Streets: polylines; the graph and the blocks both come from them.


class Road:
    def __init__(self, name, pts, width, kind='street', lanes=1, speed=13.9, elevated=False, marked=True):
        self.name, self.pts, self.width, self.kind = name, pts, width, kind
        self.lanes, self.speed, self.elevated, self.marked = lanes, speed, elevated, marked


def build_roads():
    roads = []
    ring = [(-170, -120), (-120, -170), (120, -170), (170, -120), (170, 120), (120, 170), (-120, 170),
            (-170, 120), (-170, -120)]
    roads.append(Road('Ring', [(x, 0, z) for x, z in ring], RING_W, 'ring', lanes=2, speed=16.7))

    def skip_x(x, z0, z1):
        # x streets: none along the ring's sides, none through the park or the river but the bridges
        mid = (z0 + z1) / 2
        if abs(x) == 170 and -170 < mid < 170:
            return True
        if PARK[0] < x < PARK[2] and PARK[1] <= mid <= PARK[3]:
            return True
        if z0 == 240 and z1 == 320 and x not in BRIDGES_X:
            return True
        # T junctions and longer blocks
        if (x, z0) in ((235, -300), (-295, -235), (300, 100), (-30, 320), (40, 170)):
            return True
        return False

    def skip_z(z, x0, x1):
        mid = (x0 + x1) / 2
        if abs(z) == 170 and -170 < mid < 170:
            return True
        if PARK[0] <= mid <= PARK[2] and PARK[1] < z < PARK[3]:
            return True
        if (z, x0) in ((-235, -30), (-300, 170), (170, 235), (320, -370)):
            return True
        return False

    for i, x in enumerate(XS):
        run = []
        for z0, z1 in zip(ZS, ZS[1:]):
            if skip_x(x, z0, z1):
                if len(run) > 1:
                    roads.append(Road('%s%d' % (X_NAMES[i], len(roads)), [(x, 0, z) for z in run], STREET_W))
                run = []
                continue
            if not run:
                run = [z0]
            run.append(z1)
        if len(run) > 1:
            roads.append(Road('%s%d' % (X_NAMES[i], len(roads)), [(x, 0, z) for z in run], STREET_W))
    # The corners of the ring reach the grid outside it.
    for sx in (-1, 1):
        for sz in (-1, 1):
            roads.append(Road('RingLinkX', [(170 * sx, 0, 120 * sz), (170 * sx, 0, 170 * sz)], STREET_W))
            roads.append(Road('RingLinkZ', [(120 * sx, 0, 170 * sz), (170 * sx, 0, 170 * sz)], STREET_W))
    for j, z in enumerate(ZS):
        run = []
        for x0, x1 in zip(XS, XS[1:]):
            if skip_z(z, x0, x1):
                if len(run) > 1:
                    roads.append(Road('Z%d' % j, [(x, 0, z) for x in run], STREET_W))
                run = []
                continue
            if not run:
                run = [x0]
            run.append(x1)
        if len(run) > 1:
            roads.append(Road('Z%d' % j, [(x, 0, z) for x in run], STREET_W))
    # Two diagonal avenues from the southern corners to the ring.
    roads.append(Road('AvenueSW', [(-370, 0, -370), (-145, 0, -145)], AVENUE_W, 'avenue', lanes=1, speed=15.3))
    roads.append(Road('AvenueSE', [(370, 0, -370), (145, 0, -145)], AVENUE_W, 'avenue', lanes=1, speed=15.3))
    # Dead ends: short streets into the suburbs and the docks' quay.
    roads.append(Road('CulDeSac1', [(-100, 0, -300), (-100, 0, -335)], STREET_W - 2))
    roads.append(Road('CulDeSac2', [(235, 0, -235), (235, 0, -268)], STREET_W - 2))
    roads.append(Road('Quay1', [(235, 0, 320), (235, 0, 302)], STREET_W))
    # The raised highway over downtown: ramps from the ring on both sides.
    roads.append(Road('Highway', [(-170, 0, HIGHWAY_Z), (-158, 0, HIGHWAY_Z), (-114, HIGHWAY_Y, HIGHWAY_Z),
                                  (114, HIGHWAY_Y, HIGHWAY_Z), (158, 0, HIGHWAY_Z), (170, 0, HIGHWAY_Z)],
                      HIGHWAY_W, 'highway', lanes=1, speed=19.4, elevated=True))
    return roads


def seg_intersect(p, q, a, b):
    """Parameters (t, u) where p+t(q-p) meets a+u(b-a) on the ground, or None."""
    rx, rz = q[0] - p[0], q[2] - p[2]
    sx, sz = b[0] - a[0], b[2] - a[2]
    den = rx * sz - rz * sx
    if abs(den) < 1e-9:
        return None
    qpx, qpz = a[0] - p[0], a[2] - p[2]
    t = (qpx * sz - qpz * sx) / den
    u = (qpx * rz - qpz * rx) / den
    e = 1e-6
    if -e <= t <= 1 + e and -e <= u <= 1 + e:
        return max(0.0, min(1.0, t)), max(0.0, min(1.0, u))
    return None


def road_graph(roads):
    """Nodes where roads end, bend or meet; one edge between consecutive nodes of a road."""
    cuts = {}  # (road index, segment index) -> list of t
    for i, r in enumerate(roads):
        for s in range(len(r.pts) - 1):
            cuts[(i, s)] = [0.0, 1.0]
    for i, r in enumerate(roads):
        for j in range(i + 1, len(roads)):
            o = roads[j]
            for s in range(len(r.pts) - 1):
                for k in range(len(o.pts) - 1):
                    p, q, a, b = r.pts[s], r.pts[s + 1], o.pts[k], o.pts[k + 1]
                    if r.elevated or o.elevated:
                        # the highway meets the ground only at its ends
                        ends = []
                        if r.elevated:
                            ends = [e for e in (r.pts[0], r.pts[-1]) if e in (p, q)]
                        else:
                            ends = [e for e in (o.pts[0], o.pts[-1]) if e in (a, b)]
                        if not ends:
                            continue
                    hit = seg_intersect(p, q, a, b)
                    if hit:
                        t, u = hit
                        if r.elevated or o.elevated:
                            pt = (p[0] + t * (q[0] - p[0]), p[2] + t * (q[2] - p[2]))
                            if not any(abs(pt[0] - e[0]) < 0.01 and abs(pt[1] - e[2]) < 0.01 for e in ends):
                                continue
                        cuts[(i, s)].append(t)
                        cuts[(j, k)].append(u)
    nodes = {}  # rounded (x, z, y) -> id

    def node_id(x, y, z):
        key = (round(x, 2), round(y, 2), round(z, 2))
        if key in nodes:
            return nodes[key][0]
        # name: grid column letter + row number on grid crossings, else by position
        name = None
        if round(x) in XS and round(z) in ZS and abs(x - round(x)) < 0.01 and abs(z - round(z)) < 0.01:
            name = '%s%d' % (X_NAMES[XS.index(round(x))], ZS.index(round(z)) + 1)
        if name is None:
            name = 'N%d_%d' % (round(x), round(z)) if y == 0 else 'H%d_%d' % (round(x), round(z))
        nodes[key] = (name, (x, y, z))
        return name

    edges = []
    for i, r in enumerate(roads):
        chain = []
        for s in range(len(r.pts) - 1):
            p, q = r.pts[s], r.pts[s + 1]
            for t in sorted(set(round(t, 6) for t in cuts[(i, s)])):
                pt = (p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2]))
                nid = node_id(*pt)
                if not chain or chain[-1] != nid:
                    chain.append(nid)
        for a, b in zip(chain, chain[1:]):
            edges.append((a, b, r))
    return nodes, edges


# ---------------------------------------------------------------------------------------------
# Geometry

class MeshOut:
    def __init__(self):
        self.pos, self.nrm, self.uv, self.col, self.idx = [], [], [], [], []

    def tri(self, a, b, c, n, ua, ub, uc, col):
        # front faces are clockwise seen from outside: (b-a) x (c-a) along the normal
        ab = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
        ac = (c[0] - a[0], c[1] - a[1], c[2] - a[2])
        cr = (ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0])
        base = len(self.pos)
        for p, u in ((a, ua), (b, ub), (c, uc)):
            self.pos.append(p)
            self.nrm.append(n)
            self.uv.append(u)
            self.col.append(col)
        if cr[0] * n[0] + cr[1] * n[1] + cr[2] * n[2] < 0:
            self.idx += [base, base + 2, base + 1]
        else:
            self.idx += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, n, uvs, col):
        """a b c d around the quad; shares its four vertices."""
        ab = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
        ac = (c[0] - a[0], c[1] - a[1], c[2] - a[2])
        cr = (ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0])
        base = len(self.pos)
        for p, u in zip((a, b, c, d), uvs):
            self.pos.append(p)
            self.nrm.append(n)
            self.uv.append(u)
            self.col.append(col)
        if cr[0] * n[0] + cr[1] * n[1] + cr[2] * n[2] < 0:
            self.idx += [base, base + 2, base + 1, base, base + 3, base + 2]
        else:
            self.idx += [base, base + 1, base + 2, base, base + 2, base + 3]

    def poly_top(self, pts, y, col, uv_scale, n=(0, 1, 0)):
        """A convex polygon (x, z) facing up, UVs projected from the world."""
        base = len(self.pos)
        for x, z in pts:
            self.pos.append((x, y, z))
            self.nrm.append(n)
            self.uv.append((x / uv_scale, z / uv_scale))
            self.col.append(col)
        for k in range(1, len(pts) - 1):
            a, b, c = self.pos[base], self.pos[base + k], self.pos[base + k + 1]
            ab = (b[0] - a[0], 0, b[2] - a[2])
            ac = (c[0] - a[0], 0, c[2] - a[2])
            cry = ab[2] * ac[0] - ab[0] * ac[2]
            if cry * n[1] < 0:
                self.idx += [base, base + k + 1, base + k]
            else:
                self.idx += [base, base + k, base + k + 1]

    def box(self, cx, cy, cz, sx, sy, sz, col, yaw=0.0, uv_scale=None, facade=None, top=True, bottom=False):
        """An axis box turned by yaw (degrees about y). facade=(u_metres, v_metres, u_offset) maps the
        sides as facades; otherwise sides and top take world-projected UVs of uv_scale metres."""
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        hx, hy, hz = sx / 2, sy / 2, sz / 2

        def P(lx, ly, lz):
            return (cx + lx * c + lz * s, cy + ly, cz - lx * s + lz * c)

        def N(nx, nz):
            return (nx * c + nz * s, 0.0, -nx * s + nz * c)
        sides = [((hx, -hz), (hx, hz), N(1, 0), sz), ((hx, hz), (-hx, hz), N(0, 1), sx),
                 ((-hx, hz), (-hx, -hz), N(-1, 0), sz), ((-hx, -hz), (hx, -hz), N(0, -1), sx)]
        us = uv_scale or 4.0
        u0 = 0.0
        for (ax, az), (bx, bz), n, length in sides:
            a0, b0 = P(ax, -hy, az), P(bx, -hy, bz)
            a1, b1 = P(ax, hy, az), P(bx, hy, bz)
            if facade:
                fu, fv, off = facade
                uva = ((off + u0) / fu, 0.0)
                uvb = ((off + u0 + length) / fu, 0.0)
                uvs = [uva, uvb, (uvb[0], sy / fv), (uva[0], sy / fv)]
                u0 += length
            else:
                uvs = [(0, 0), (length / us, 0), (length / us, sy / us), (0, sy / us)]
            self.quad(a0, b0, b1, a1, n, uvs, col)
        if top:
            pts = [P(hx, hy, -hz), P(hx, hy, hz), P(-hx, hy, hz), P(-hx, hy, -hz)]
            self.quad(*pts, (0, 1, 0), [(p[0] / us, p[2] / us) for p in pts], col)
        if bottom:
            pts = [P(hx, -hy, -hz), P(hx, -hy, hz), P(-hx, -hy, hz), P(-hx, -hy, -hz)]
            self.quad(*pts, (0, -1, 0), [(p[0] / us, p[2] / us) for p in pts], col)

    def slab(self, poly, y0, y1, col, uv_scale, sides=True):
        """A convex polygon (x, z) extruded from y0 up to y1: top and outward sides."""
        self.poly_top(poly, y1, col, uv_scale)
        if not sides:
            return
        # outward side normals: the polygon's winding decides
        area = 0
        for k in range(len(poly)):
            x0, z0 = poly[k]
            x1, z1 = poly[(k + 1) % len(poly)]
            area += x0 * z1 - x1 * z0
        sgn = 1 if area > 0 else -1
        for k in range(len(poly)):
            x0, z0 = poly[k]
            x1, z1 = poly[(k + 1) % len(poly)]
            dx, dz = x1 - x0, z1 - z0
            ln = math.hypot(dx, dz)
            if ln < 1e-4:
                continue
            n = (sgn * dz / ln, 0.0, -sgn * dx / ln)
            h = y1 - y0
            self.quad((x0, y0, z0), (x1, y0, z1), (x1, y1, z1), (x0, y1, z0), n,
                      [(0, 0), (ln / uv_scale, 0), (ln / uv_scale, h / uv_scale), (0, h / uv_scale)], col)

    def cylinder(self, cx, y0, cz, radius, height, col, sides=8, top=True):
        for k in range(sides):
            a0 = 2 * math.pi * k / sides
            a1 = 2 * math.pi * (k + 1) / sides
            p0 = (cx + radius * math.sin(a0), cz + radius * math.cos(a0))
            p1 = (cx + radius * math.sin(a1), cz + radius * math.cos(a1))
            am = (a0 + a1) / 2
            n = (math.sin(am), 0.0, math.cos(am))
            self.quad((p0[0], y0, p0[1]), (p1[0], y0, p1[1]), (p1[0], y0 + height, p1[1]), (p0[0], y0 + height, p0[1]),
                      n, [(k / sides, 0), ((k + 1) / sides, 0), ((k + 1) / sides, 1), (k / sides, 1)], col)
        if top:
            pts = [(cx + radius * math.sin(2 * math.pi * k / sides), cz + radius * math.cos(2 * math.pi * k / sides))
                   for k in range(sides)]
            self.poly_top(pts, y0 + height, col, 2.0)

    def blob(self, cx, cy, cz, rx, ry, rz, col, seg=6):
        """A low sphere (tree crowns, bushes)."""
        rings = []
        for i in range(seg // 2 + 1):
            th = math.pi * i / (seg // 2)
            ring = []
            for k in range(seg):
                ph = 2 * math.pi * k / seg
                nx, ny, nz = math.sin(th) * math.sin(ph), math.cos(th), math.sin(th) * math.cos(ph)
                ring.append(((cx + rx * nx, cy + ry * ny, cz + rz * nz), (nx, ny, nz)))
            rings.append(ring)
        for i in range(len(rings) - 1):
            for k in range(seg):
                a, b = rings[i][k], rings[i][(k + 1) % seg]
                c, d = rings[i + 1][(k + 1) % seg], rings[i + 1][k]
                n = tuple((a[1][j] + b[1][j] + c[1][j] + d[1][j]) / 4 for j in range(3))
                if i == 0:
                    self.tri(a[0], c[0], d[0], n, (0, 0), (1, 1), (0, 1), col)
                elif i == len(rings) - 2:
                    self.tri(a[0], b[0], c[0], n, (0, 0), (1, 0), (1, 1), col)
                else:
                    self.quad(a[0], b[0], c[0], d[0], n, [(0, 0), (1, 0), (1, 1), (0, 1)], col)

    def ramp(self, cx, cz, yaw, width, length, height, col, uv_scale=4.0):
        """A wedge rising along its forward axis (yaw degrees; 0 = +z) from 0 to height."""
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def P(lx, ly, lz):
            return (cx + lx * c + lz * s, ly, cz - lx * s + lz * c)
        hw, hl = width / 2, length / 2
        a0, b0 = P(-hw, 0, -hl), P(hw, 0, -hl)
        a1, b1 = P(-hw, height, hl), P(hw, height, hl)
        a2, b2 = P(-hw, 0, hl), P(hw, 0, hl)
        slope = math.hypot(length, height)
        nup = (-s * height / slope, length / slope, -c * height / slope)
        self.quad(a0, b0, b1, a1, nup, [(0, 0), (width / uv_scale, 0), (width / uv_scale, slope / uv_scale),
                                         (0, slope / uv_scale)], col)
        self.quad(a2, b2, b1, a1, (s, 0, c), [(0, 0), (1, 0), (1, 1), (0, 1)], col)
        self.tri(a0, a2, a1, (-c, 0, s), (0, 0), (1, 0), (1, 1), col)
        self.tri(b0, b2, b1, (c, 0, -s), (0, 0), (1, 0), (1, 1), col)

    def empty(self):
        return not self.idx

    def serialize(self, top_first=False):
        """top_first: ground layers, whose triangles go highest first, so that drawn in order the
        layer on top hides the one under it from the depth test instead of being shaded over it."""
        n = len(self.pos)
        idx = self.idx
        if top_first:
            tris = [idx[k:k + 3] for k in range(0, len(idx), 3)]
            tris.sort(key=lambda t: -max(self.pos[v][1] for v in t))
            idx = [v for t in tris for v in t]
        lo = [min(p[k] for p in self.pos) for k in range(3)] if n else [0, 0, 0]
        hi = [max(p[k] for p in self.pos) for k in range(3)] if n else [0, 0, 0]
        out = bytearray()
        out += b'SCMH' + struct.pack('<III', 1, n, len(self.idx))
        out += struct.pack('<3f3f', *lo, *hi)
        pack = struct.Struct('<3f3bx2f4B').pack
        for p, nr, u, c in zip(self.pos, self.nrm, self.uv, self.col):
            ln = math.sqrt(nr[0] ** 2 + nr[1] ** 2 + nr[2] ** 2) or 1
            out += pack(p[0], p[1], p[2], int(round(nr[0] / ln * 127)), int(round(nr[1] / ln * 127)),
                        int(round(nr[2] / ln * 127)), u[0], u[1], *c)
        out += struct.pack('<%dI' % len(idx), *idx)
        return bytes(out)


def rgba(h, a=255):
    h = h.lstrip('#')
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def shade(c, k):
    return (min(255, int(c[0] * k)), min(255, int(c[1] * k)), min(255, int(c[2] * k)), c[3])


WHITE = (255, 255, 255, 255)

# ---------------------------------------------------------------------------------------------
# Polygons: blocks are what the streets leave of each grid cell.


def clip(poly, nx, nz, d):
    """Keeps the part of a convex polygon where nx*x + nz*z >= d."""
    out = []
    n = len(poly)
    for k in range(n):
        a, b = poly[k], poly[(k + 1) % n]
        da = nx * a[0] + nz * a[1] - d
        db = nx * b[0] + nz * b[1] - d
        if da >= 0:
            out.append(a)
        if (da >= 0) != (db >= 0):
            t = da / (da - db)
            out.append((a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])))
    return out


def area(poly):
    s = 0
    for k in range(len(poly)):
        x0, z0 = poly[k]
        x1, z1 = poly[(k + 1) % len(poly)]
        s += x0 * z1 - x1 * z0
    return abs(s) / 2


def subtract_strip(poly, a, b, half):
    """A convex polygon minus the band of half-width `half` round segment a-b (extended by `half`
    at both ends), as convex pieces."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dz)
    ux, uz = dx / ln, dz / ln
    px, pz = -uz, ux
    side = px * a[0] + pz * a[1]
    along0 = ux * a[0] + uz * a[1] - half
    along1 = ux * b[0] + uz * b[1] + half
    inside = clip(clip(clip(clip(poly, -px, -pz, -(side + half)), px, pz, side - half), ux, uz, along0), -ux, -uz,
                  -along1)
    if len(inside) < 3 or area(inside) < 1e-3:
        return [poly]  # the band misses this polygon: leave it whole
    # outside = left of the band, or right of it, or before its start, or past its end
    pieces = []
    pieces.append(clip(poly, px, pz, side + half))
    rest = clip(poly, -px, -pz, -(side + half))
    pieces.append(clip(rest, -px, -pz, -(side - half)))
    rest = clip(rest, px, pz, side - half)
    pieces.append(clip(rest, -ux, -uz, -along0))
    rest = clip(rest, ux, uz, along0)
    pieces.append(clip(rest, ux, uz, along1))
    return [p for p in pieces if len(p) >= 3 and area(p) > 0.5]


def inset(poly, d, edge_depth=None):
    """A convex polygon moved in by d on every side, or by edge_depth(a, b) where given (None when
    nothing is left)."""
    out = poly
    n = len(poly)
    s = 1 if sum(poly[k][0] * poly[(k + 1) % n][1] - poly[(k + 1) % n][0] * poly[k][1] for k in range(n)) > 0 else -1
    for k in range(n):
        x0, z0 = poly[k]
        x1, z1 = poly[(k + 1) % n]
        ln = math.hypot(x1 - x0, z1 - z0)
        if ln < 1e-6:
            continue
        # inward normal
        nx, nz = -s * (z1 - z0) / ln, s * (x1 - x0) / ln
        dd = edge_depth((x0, z0), (x1, z1)) if edge_depth else d
        if dd <= 0:
            continue
        out = clip(out, nx, nz, nx * x0 + nz * z0 + dd)
        if len(out) < 3:
            return None
    return out if area(out) > 1 else None


def point_in(poly, x, z):
    n = len(poly)
    sgn = 0
    for k in range(n):
        x0, z0 = poly[k]
        x1, z1 = poly[(k + 1) % n]
        c = (x1 - x0) * (z - z0) - (z1 - z0) * (x - x0)
        if abs(c) < 1e-9:
            continue
        if sgn == 0:
            sgn = 1 if c > 0 else -1
        elif (c > 0) != (sgn > 0):
            return False
    return True


def rect_in(poly, cx, cz, sx, sz, yaw=0.0):
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    for lx, lz in ((-sx / 2, -sz / 2), (sx / 2, -sz / 2), (sx / 2, sz / 2), (-sx / 2, sz / 2)):
        if not point_in(poly, cx + lx * c + lz * s, cz - lx * s + lz * c):
            return False
    return True


# ---------------------------------------------------------------------------------------------
# The city


# Small pieces of these materials (posts, benches, bins, lamp heads, wheels) go into meshes of their
# own, in smaller cells, that the renderer leaves out past DETAIL_DISTANCE metres, deep in the fog,
# where they would be a pixel or less; what is larger (kiosks, parked cars, cranes, walls, trees)
# stays in the material's mesh and is drawn as far as the fog allows.
DETAIL = {'props', 'metal'}
DETAIL_CELL = 80.0
DETAIL_DISTANCE = 120.0


def small_box(sx, sy, sz):
    return sorted((abs(sx), abs(sy), abs(sz)))[1] < 1.0


def small_cylinder(radius, height):
    return 2 * radius < 0.4 or max(2 * radius, abs(height)) < 1.0


class DetailSplit:
    """What City.mesh gives for a material with detail: each piece goes to the material's mesh of its
    cell or, when small, to its detail mesh."""

    def __init__(self, city, district, material, x, z):
        self.city, self.district, self.material, self.x, self.z = city, district, material, x, z

    def _to(self, small):
        c = self.city
        if small:
            return c.render_mesh(self.district, self.material + '_detail', c.detail_cell(self.x, self.z))
        return c.render_mesh(self.district, self.material, c.cell(self.x, self.z))

    def box(self, cx, cy, cz, sx, sy, sz, col, **kw):
        self._to(small_box(sx, sy, sz)).box(cx, cy, cz, sx, sy, sz, col, **kw)

    def cylinder(self, cx, y0, cz, radius, height, col, **kw):
        self._to(small_cylinder(radius, height)).cylinder(cx, y0, cz, radius, height, col, **kw)

    def __getattr__(self, name):
        return getattr(self._to(False), name)


class City:
    CHUNK = 400.0   # colliders (and so the navigation mesh) and the ground slabs, per quarter
    # What is drawn goes in cells small enough for the renderer to leave out those behind the
    # camera or in the fog, and large enough that a street view stays at a few hundred draws.
    CELL = 160.0

    def __init__(self):
        self.render = {}    # (district, material, chunk) -> MeshOut
        self.collide = {}   # (district, surface, chunk) -> MeshOut
        self.lamps = []     # (x, y, z)
        self.yards = []     # container yards, the fighting ground among the containers
        self.park_piece = None
        self.footprints = []  # (cx, cz, sx, sz) of the buildings, for the plan
        self.places = {'spawns': [], 'carStarts': [], 'busRoutes': [], 'fighterAreas': [], 'helicopterRoutes': [],
                       'ramps': [], 'plazas': []}
        self.roads = build_roads()
        self.nodes, self.edges = road_graph(self.roads)
        self.node_pos = {nid: p for nid, p in self.nodes.values()}
        self.degree = {}
        for a, b, _ in self.edges:
            self.degree[a] = self.degree.get(a, 0) + 1
            self.degree[b] = self.degree.get(b, 0) + 1

    def chunk(self, x, z):
        return (int(math.floor((x + HALF) / self.CHUNK)), int(math.floor((z + HALF) / self.CHUNK)))

    def cell(self, x, z):
        return (int(math.floor((x + HALF) / self.CELL)), int(math.floor((z + HALF) / self.CELL)))

    def mesh(self, district, material, x, z):
        if material in DETAIL:
            return DetailSplit(self, district, material, x, z)
        return self.render_mesh(district, material, self.cell(x, z))

    def render_mesh(self, district, material, cell):
        key = (district, material, cell)
        if key not in self.render:
            self.render[key] = MeshOut()
        return self.render[key]

    def detail_cell(self, x, z):
        return (int(math.floor((x + HALF) / DETAIL_CELL)), int(math.floor((z + HALF) / DETAIL_CELL)))

    def solid(self, district, surface, x, z):
        key = (district, surface, self.chunk(x, z))
        if key not in self.collide:
            self.collide[key] = MeshOut()
        return self.collide[key]

    def box(self, district, material, cx, cy, cz, sx, sy, sz, col, yaw=0.0, collide='solid', **kw):
        self.mesh(district, material, cx, cz).box(cx, cy, cz, sx, sy, sz, col, yaw=yaw, **kw)
        if collide:
            self.solid(district, collide, cx, cz).box(cx, cy, cz, sx, sy, sz, WHITE, yaw=yaw, bottom=True)

    # -- ground
    def ground(self):
        asphalt = rgba('#8a8a8e')
        step = self.CHUNK
        for ix in range(int(2 * HALF / step)):
            for iz in range(int(2 * HALF / step)):
                x0, z0 = -HALF + ix * step, -HALF + iz * step
                x1, z1 = x0 + step, z0 + step
                for za, zb in ((z0, min(z1, RIVER[0])), (max(z0, RIVER[1]), z1)):
                    if zb - za <= 0:
                        continue
                    poly = [(x0, za), (x1, za), (x1, zb), (x0, zb)]
                    d = district_at((x0 + x1) / 2, (za + zb) / 2)
                    self.mesh(d, 'asphalt', (x0 + x1) / 2, (za + zb) / 2).slab(poly, -1, 0, asphalt, 8.0, sides=False)
                    self.solid(d, 'street', (x0 + x1) / 2, (za + zb) / 2).slab(poly, -1, 0, WHITE, 8.0, sides=False)

    def river(self):
        water = rgba('#6f8fa0')
        bank = rgba('#9a968c')
        for ix in range(int(2 * HALF / self.CHUNK)):
            x0 = -HALF + ix * self.CHUNK
            x1 = x0 + self.CHUNK
            zc = (RIVER[0] + RIVER[1]) / 2
            self.mesh('docks', 'water', (x0 + x1) / 2, zc).poly_top(
                [(x0, RIVER[0]), (x1, RIVER[0]), (x1, RIVER[1]), (x0, RIVER[1])], WATER_Y, water, 12.0)
            self.solid('docks', 'street', (x0 + x1) / 2, zc).poly_top(
                [(x0, RIVER[0]), (x1, RIVER[0]), (x1, RIVER[1]), (x0, RIVER[1])], BED_Y, WHITE, 12.0)
            # the quay walls down to the river bed
            for zb, n in ((RIVER[0], (0, 0, 1)), (RIVER[1], (0, 0, -1))):
                self.mesh('docks', 'concrete', (x0 + x1) / 2, zb).quad(
                    (x0, BED_Y, zb), (x1, BED_Y, zb), (x1, 0, zb), (x0, 0, zb), n,
                    [(x0 / 4, BED_Y / 4), (x1 / 4, BED_Y / 4), (x1 / 4, 0), (x0 / 4, 0)], bank)
        # parapets along both banks, open only where the bridges and the pier meet them
        gaps = [(bx - 8, bx + 8) for bx in BRIDGES_X]
        for zb, side in ((RIVER[0] - 0.3, 'south'), (RIVER[1] + 0.3, 'north')):
            cuts = sorted(gaps + ([(258, 282)] if side == 'north' else []))  # the pier's own width: no gap beside it
            x = -HALF + 1
            for g0, g1 in cuts + [(HALF - 1, HALF)]:
                if g0 - x > 1:
                    d = 'docks' if side == 'north' else district_at((x + g0) / 2, zb - 5)
                    self.wall_run(d, x, g0, zb, 1.0)
                x = g1

    def wall_run(self, d, x0, x1, z, h):
        # long walls go in pieces so each chunk keeps its own
        x = x0
        while x < x1 - 0.01:
            xe = min(x1, (math.floor((x + HALF) / self.CHUNK) + 1) * self.CHUNK - HALF)
            self.box(d, 'concrete', (x + xe) / 2, h / 2, z, xe - x, h, 0.5, rgba('#b8b4aa'), uv_scale=2.0)
            x = xe

    def edge_walls(self):
        col = rgba('#a89c8c')
        h = 4.0
        for side in (-1, 1):
            for k in range(int(2 * HALF / self.CHUNK)):
                a = -HALF + k * self.CHUNK
                b = a + self.CHUNK
                # along x at z = side*HALF
                z = side * (HALF - 0.5)
                self.box(district_at((a + b) / 2, z * 0.98), 'brick', (a + b) / 2, h / 2, z, b - a, h, 1.0, col,
                         uv_scale=4.0)
                x = side * (HALF - 0.5)
                self.box(district_at(x * 0.98, (a + b) / 2), 'brick', x, h / 2, (a + b) / 2, 1.0, h, b - a, col,
                         uv_scale=4.0)

    # -- streets
    def node_trim(self, nid, width):
        """How far a street's marked strip stops short of a junction."""
        if self.degree.get(nid, 0) < 3:
            return 0.0
        widest = max(r.width for a, b, r in self.edges if nid in (a, b))
        return widest / 2 + 1.5

    def streets(self):
        for a, b, r in self.edges:
            pa, pb = self.node_pos[a], self.node_pos[b]
            dx, dy, dz = pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]
            ln = math.hypot(dx, dz)
            if ln < 0.5:
                continue
            ux, uz = dx / ln, dz / ln
            ta, tb = self.node_trim(a, r.width), self.node_trim(b, r.width)
            if ta + tb >= ln - 1:
                continue
            rx, rz = uz, -ux  # right of the way a to b
            hw = r.width / 2
            y0 = pa[1] + dy * ta / ln + 0.03
            y1 = pa[1] + dy * (ln - tb) / ln + 0.03
            sx, sz = pa[0] + ux * ta, pa[2] + uz * ta
            ex, ez = pa[0] + ux * (ln - tb), pa[2] + uz * (ln - tb)
            mx, mz = (sx + ex) / 2, (sz + ez) / 2
            d = district_at(mx, mz)
            mat = 'road4' if r.lanes > 1 else 'road'
            v0, v1 = 0.0, (ln - ta - tb) / 12.0
            n = (0, 1, 0)
            if abs(dy) > 1e-6:
                sl = math.hypot(ln, dy)
                n = (-ux * dy / sl, ln / sl, -uz * dy / sl)
            self.mesh(d, mat, mx, mz).quad((sx - rx * hw, y0, sz - rz * hw), (sx + rx * hw, y0, sz + rz * hw),
                                           (ex + rx * hw, y1, ez + rz * hw), (ex - rx * hw, y1, ez - rz * hw), n,
                                           [(0, v0), (1, v0), (1, v1), (0, v1)], WHITE)

    def crossings(self):
        """Zebra crossings where streets meet the ring, the avenues and downtown's streets."""
        for a, b, r in self.edges:
            for nid, other in ((a, b), (b, a)):
                if self.degree.get(nid, 0) < 3:
                    continue
                pa, pb = self.node_pos[nid], self.node_pos[other]
                if pa[1] != 0 or pb[1] != 0:
                    continue
                kinds = set(e[2].kind for e in self.edges if nid in (e[0], e[1]))
                if not (kinds & {'ring', 'avenue'}) and district_at(pa[0], pa[2]) != 'downtown':
                    continue
                dx, dz = pb[0] - pa[0], pb[2] - pa[2]
                ln = math.hypot(dx, dz)
                trim = self.node_trim(nid, r.width)
                if ln < trim + 8:
                    continue
                ux, uz = dx / ln, dz / ln
                rx, rz = uz, -ux
                t = trim + 1.0
                d = district_at(pa[0] + ux * t, pa[2] + uz * t)
                m = self.mesh(d, 'marks', pa[0], pa[2])
                hw = r.width / 2 - 0.8
                k = -hw + 0.3
                while k + 0.5 < hw:
                    cx, cz = pa[0] + ux * t + rx * (k + 0.25), pa[2] + uz * t + rz * (k + 0.25)
                    c0 = (cx - rx * 0.25 - ux * 1.5, 0.045, cz - rz * 0.25 - uz * 1.5)
                    c1 = (cx + rx * 0.25 - ux * 1.5, 0.045, cz + rz * 0.25 - uz * 1.5)
                    c2 = (cx + rx * 0.25 + ux * 1.5, 0.045, cz + rz * 0.25 + uz * 1.5)
                    c3 = (cx - rx * 0.25 + ux * 1.5, 0.045, cz - rz * 0.25 + uz * 1.5)
                    m.quad(c0, c1, c2, c3, (0, 1, 0), [(0, 0), (1, 0), (1, 1), (0, 1)], rgba('#e8e8e0'))
                    k += 1.0

    # -- blocks
    def cells(self):
        bx = [-HALF] + XS + [HALF]
        bz = [-HALF] + ZS + [HALF]
        rects = {}
        for i in range(len(bx) - 1):
            for j in range(len(bz) - 1):
                rects[(i, j)] = (bx[i], bz[j], bx[i + 1], bz[j + 1])
        groups = {k: [k] for k in rects}

        def merge(a, b):
            ga, gb = groups[a], groups[b]
            if ga is gb:
                return
            ga.extend(gb)
            for k in gb:
                groups[k] = ga
        # the park is one block; the bank strips run from bridge to bridge
        for k, (x0, z0, x1, z1) in rects.items():
            if PARK[0] <= (x0 + x1) / 2 <= PARK[2] and PARK[1] <= (z0 + z1) / 2 <= PARK[3]:
                merge(k, next(kk for kk, r in rects.items() if r[0] == PARK[0] and r[1] == PARK[1]))
        zi = bz.index(240)
        for i in range(len(bx) - 2):
            if bx[i + 1] not in BRIDGES_X:
                merge((i, zi), (i + 1, zi))
        # the streets left out for T junctions join the blocks on both sides
        for x, z0 in ((235, -300), (-295, -235), (300, 100), (-30, 320), (40, 170)):
            i, j = bx.index(x), bz.index(z0)
            merge((i - 1, j), (i, j))
        for z, x0 in ((-235, -30), (-300, 170), (170, 235), (320, -370)):
            i, j = bx.index(x0), bz.index(z)
            merge((i, j - 1), (i, j))
        seen, out = set(), []
        for k in sorted(rects):
            g = groups[k]
            if id(g) in seen:
                continue
            seen.add(id(g))
            x0 = min(rects[c][0] for c in g)
            z0 = min(rects[c][1] for c in g)
            x1 = max(rects[c][2] for c in g)
            z1 = max(rects[c][3] for c in g)
            if z0 < RIVER[1] and z1 > RIVER[0]:
                out.append((x0, z0, x1, RIVER[0]))
                out.append((x0, RIVER[1], x1, z1))
            else:
                out.append((x0, z0, x1, z1))
        return out

    def blocks(self):
        pieces = []
        for x0, z0, x1, z1 in self.cells():
            polys = [[(x0, z0), (x1, z0), (x1, z1), (x0, z1)]]
            for r in self.roads:
                for s in range(len(r.pts) - 1):
                    a, b = (r.pts[s][0], r.pts[s][2]), (r.pts[s + 1][0], r.pts[s + 1][2])
                    nxt = []
                    for p in polys:
                        nxt += subtract_strip(p, a, b, r.width / 2)
                    polys = nxt
            # the park's and the quay's pieces: their contents go on the largest one
            if polys and district_at((x0 + x1) / 2, (z0 + z1) / 2) == 'park':
                polys.sort(key=area, reverse=True)
                self.park_piece = polys[0]
            pieces += polys
        for poly in pieces:
            cx = sum(p[0] for p in poly) / len(poly)
            cz = sum(p[1] for p in poly) / len(poly)
            d = district_at(cx, cz)
            paving = rgba({'downtown': '#c8c4bc', 'oldtown': '#c0a890', 'suburbs': '#c8c8c0', 'docks': '#b0aca4',
                           'park': '#c8bca0'}[d])
            self.mesh(d, 'paving', cx, cz).slab(poly, 0, KERB, paving, 2.0)
            self.solid(d, 'street', cx, cz).slab(poly, 0, KERB, WHITE, 2.0)
            # pavements along the streets only, not along the cuts between pieces of one block
            inner = inset(poly, SIDEWALK, self.kerb_depth)
            if not inner:
                continue
            self.fill_block(d, poly, inner)

    def kerb_depth(self, a, b):
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        for r in self.roads:
            for s in range(len(r.pts) - 1):
                p, q = r.pts[s], r.pts[s + 1]
                dx, dz = q[0] - p[0], q[2] - p[2]
                ln2 = dx * dx + dz * dz
                t = ((mx - p[0]) * dx + (mz - p[2]) * dz) / ln2
                ln = math.sqrt(ln2)
                ext = r.width / 2 / ln
                if t < -ext - 0.01 or t > 1 + ext + 0.01:
                    continue
                t = max(0.0, min(1.0, t))
                if math.hypot(mx - p[0] - t * dx, mz - p[2] - t * dz) <= r.width / 2 + 0.3:
                    return SIDEWALK
        # the edge of the world and the river banks keep a pavement too
        if abs(abs(mx) - HALF) < 0.5 or abs(abs(mz) - HALF) < 0.5 or min(abs(mz - RIVER[0]), abs(mz - RIVER[1])) < 0.5:
            return SIDEWALK
        return 0.0

    def fill_block(self, d, outer, inner):
        xs = [p[0] for p in inner]
        zs = [p[1] for p in inner]
        bb = (min(xs), min(zs), max(xs), max(zs))
        cx, cz = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
        if d == 'park':
            if outer is self.park_piece:
                return self.park(inner, bb)
            self.mesh(d, 'grass', cx, cz).poly_top(inner, KERB + 0.03, rgba('#b0d098'), 4.0)
            self.solid(d, 'grass', cx, cz).poly_top(inner, KERB + 0.03, WHITE, 4.0)
            return
        if d == 'docks':
            return self.docks_block(inner, bb)
        if d == 'suburbs':
            return self.suburb_block(inner, bb)
        big = bb[2] - bb[0] > 34 and bb[3] - bb[1] > 34
        if d == 'downtown' and big and len(self.places['plazas']) < 3 and rnd.random() < 0.3:
            return self.plaza(d, inner, bb)
        self.town_block(d, inner, bb)

    def lots(self, inner, bb, size, gap):
        """Axis lots of about `size` over the block that fit in it, as (cx, cz, sx, sz, i, j, n, m)."""
        w, h = bb[2] - bb[0], bb[3] - bb[1]
        n, m = max(1, int(round(w / size))), max(1, int(round(h / size)))
        out = []
        for i in range(n):
            for j in range(m):
                lx0 = bb[0] + w * i / n + gap / 2
                lx1 = bb[0] + w * (i + 1) / n - gap / 2
                lz0 = bb[1] + h * j / m + gap / 2
                lz1 = bb[1] + h * (j + 1) / m - gap / 2
                if lx1 - lx0 < 6 or lz1 - lz0 < 6:
                    continue
                c = ((lx0 + lx1) / 2, (lz0 + lz1) / 2, lx1 - lx0, lz1 - lz0, i, j, n, m)
                if rect_in(inner, c[0], c[1], c[2], c[3]):
                    out.append(c)
        return out

    def town_block(self, d, inner, bb):
        highway = abs((bb[1] + bb[3]) / 2 - HIGHWAY_Z) < 40 and d == 'downtown'
        ground = rgba('#b8b4ac')
        self.mesh(d, 'paving', (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2).poly_top(inner, KERB + 0.03, ground, 2.0)
        if d == 'downtown':
            size, gap = rnd.choice([22, 26, 30]), 4
        else:
            size, gap = rnd.choice([15, 18]), 0.6
        for (cx, cz, sx, sz, i, j, n, m) in self.lots(inner, bb, size, gap):
            if d == 'downtown':
                tall = 1.0 - 0.6 * (abs(cx) + abs(cz)) / 340
                hgt = rnd.choice([18, 24, 30, 36, 45, 54, 66, 80]) * (0.6 + tall)
                if highway:
                    hgt = max(hgt, 24)
                mat = rnd.choice(['glass', 'glass', 'office'])
                tint = rnd.choice(['#ffffff', '#e0e8f0', '#f0f0e0', '#d8e0e8', '#e8e0d8'])
                fs = (12.0, 14.0) if mat == 'glass' else (12.0, 14.0)
                bsx, bsz = sx * rnd.uniform(0.8, 1.0), sz * rnd.uniform(0.8, 1.0)
                self.building(d, mat, cx, cz, bsx, bsz, hgt, rgba(tint), fs)
                if hgt > 40 and rnd.random() < 0.5:
                    self.building(d, mat, cx, cz, bsx * 0.6, bsz * 0.6, hgt * 0.18, rgba(tint), fs, base=hgt)
            else:
                # the old quarter: brick rows from the pavement back, four to seven floors
                if 0 < i < n - 1 and 0 < j < m - 1:
                    continue  # a yard inside the row
                hgt = 3.4 * rnd.randint(4, 7)
                tint = rnd.choice(['#ffffff', '#f0d8c8', '#e0c8b8', '#d8d0c8', '#f8e8d0'])
                self.building(d, 'brick', cx, cz, sx, sz, hgt, rgba(tint), (12.0, 13.6))

    def building(self, d, mat, cx, cz, sx, sz, h, col, facade, base=KERB):
        self.footprints.append((cx, cz, sx, sz))
        off = rnd.choice([0.0, 3.0, 6.0, 9.0])
        self.mesh(d, mat, cx, cz).box(cx, base + h / 2, cz, sx, h, sz, col, facade=(facade[0], facade[1], off),
                                      top=False)
        self.mesh(d, 'roof', cx, cz).poly_top(
            [(cx - sx / 2, cz - sz / 2), (cx + sx / 2, cz - sz / 2), (cx + sx / 2, cz + sz / 2),
             (cx - sx / 2, cz + sz / 2)], base + h, rgba('#a8a49c'), 6.0)
        self.solid(d, 'solid', cx, cz).box(cx, base + h / 2, cz, sx, h, sz, WHITE, bottom=True)

    def plaza(self, d, inner, bb):
        cx, cz = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
        self.mesh(d, 'paving', cx, cz).poly_top(inner, KERB + 0.03, rgba('#d8d0c4'), 3.0)
        name = 'Plaza%d' % (len(self.places['plazas']) + 1)
        self.places['plazas'].append(name)
        self.places['fighterAreas'].append({'name': 'Downtown' + name, 'district': d, 'center': r3([cx, KERB, cz]),
                                            'radius': round(min(bb[2] - bb[0], bb[3] - bb[1]) / 2 - 4, 1)})
        # a fountain in the middle, benches round it, trees at the corners, a kiosk
        self.box(d, 'concrete', cx, KERB + 0.4, cz, 8, 0.8, 8, rgba('#c8c4bc'), uv_scale=2.0)
        self.mesh(d, 'water', cx, cz).poly_top([(cx - 3.5, cz - 3.5), (cx + 3.5, cz - 3.5), (cx + 3.5, cz + 3.5),
                                                (cx - 3.5, cz + 3.5)], KERB + 0.82, rgba('#90b0c0'), 4.0)
        for k in range(4):
            a = k * math.pi / 2
            self.bench(d, cx + 8 * math.sin(a), cz + 8 * math.cos(a), math.degrees(a) + 90)
        w, h = bb[2] - bb[0], bb[3] - bb[1]
        # corners of the block's box may lie outside a block cut by a diagonal
        for sx in (-1, 1):
            for sz in (-1, 1):
                tx, tz = cx + sx * (w / 2 - 3), cz + sz * (h / 2 - 3)
                if point_in(inner, tx, tz):
                    self.tree(d, tx, tz)
        if rect_in(inner, cx + w / 2 - 8, cz - h / 2 + 8, 4, 4):
            self.kiosk(d, cx + w / 2 - 8, cz - h / 2 + 8)
        self.bin(d, cx + 10, cz + 2)

    # -- props
    def bench(self, d, x, z, yaw):
        wood, iron = rgba('#8a6040'), rgba('#3a3a3a')
        self.box(d, 'props', x, KERB + 0.45, z, 1.8, 0.08, 0.5, wood, yaw=yaw, collide=None)
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        self.box(d, 'props', x - s * 0.22, KERB + 0.75, z - c * 0.22, 1.8, 0.5, 0.06, wood, yaw=yaw, collide=None)
        for k in (-0.8, 0.8):
            self.box(d, 'props', x + c * k, KERB + 0.22, z - s * k, 0.08, 0.45, 0.45, iron, yaw=yaw, collide=None)
        self.solid(d, 'solid', x, z).box(x, KERB + 0.5, z, 1.8, 1.0, 0.6, WHITE, yaw=yaw, bottom=True)

    def tree(self, d, x, z, scale=1.0, base=KERB):
        self.mesh(d, 'props', x, z).cylinder(x, base, z, 0.22 * scale, 2.6 * scale, rgba('#6a4a30'), sides=6)
        green = rgba(rnd.choice(['#4a7a38', '#3e6e34', '#5a8a40', '#4a6a30']))
        self.mesh(d, 'foliage', x, z).blob(x, base + 3.8 * scale, z, 2.0 * scale, 1.8 * scale, 2.0 * scale, green)
        self.solid(d, 'solid', x, z).box(x, base + 1.3 * scale, z, 0.45 * scale, 2.6 * scale, 0.45 * scale, WHITE,
                                         bottom=True)

    def kiosk(self, d, x, z):
        self.box(d, 'props', x, KERB + 1.25, z, 3, 2.5, 2.4, rgba('#c85030'))
        self.box(d, 'props', x, KERB + 2.65, z, 3.6, 0.3, 3.0, rgba('#f0e8d0'), collide=None)

    def bin(self, d, x, z):
        self.mesh(d, 'props', x, z).cylinder(x, KERB, z, 0.3, 0.9, rgba('#2f5a3a'), sides=8)
        self.solid(d, 'solid', x, z).box(x, KERB + 0.45, z, 0.6, 0.9, 0.6, WHITE, bottom=True)

    def parked_car(self, d, x, z, yaw):
        col = rgba(rnd.choice(['#a03028', '#2850a0', '#d0d0d0', '#303030', '#c0a030', '#407050', '#802860']))
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        self.mesh(d, 'props', x, z).box(x, 0.6, z, 1.8, 0.7, 4.3, col, yaw=yaw)
        self.mesh(d, 'props', x, z).box(x - s * 0.2, 1.2, z - c * 0.2, 1.6, 0.55, 2.2, shade(col, 0.6), yaw=yaw)
        for lx in (-0.8, 0.8):
            for lz in (-1.4, 1.4):
                self.mesh(d, 'props', x, z).box(x + lx * c + lz * s, 0.33, z - lx * s + lz * c, 0.3, 0.66, 0.66,
                                                rgba('#202020'), yaw=yaw, top=False)
        self.solid(d, 'solid', x, z).box(x, 0.75, z, 1.8, 1.5, 4.3, WHITE, yaw=yaw, bottom=True)

    def suburb_block(self, inner, bb):
        d = 'suburbs'
        cx, cz = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
        self.mesh(d, 'grass', cx, cz).poly_top(inner, KERB + 0.03, rgba('#a8c890'), 4.0)
        self.solid(d, 'grass', cx, cz).poly_top(inner, KERB + 0.03, WHITE, 4.0)
        for (lx, lz, sx, sz, i, j, n, m) in self.lots(inner, bb, 20, 0):
            # the house faces the nearer street side of the block
            edge = min(((abs(lx - bb[0]), 'W'), (abs(bb[2] - lx), 'E'), (abs(lz - bb[1]), 'S'), (abs(bb[3] - lz), 'N')))
            if 0 < i < n - 1 and 0 < j < m - 1:
                self.tree(d, lx, lz, 1.2)
                continue
            hw, hd = rnd.uniform(8, 10.5), rnd.uniform(8, 10)
            floors = rnd.choice([1, 2, 2])
            hh = 3.0 * floors
            tint = rgba(rnd.choice(['#f8f0e0', '#f0e0c8', '#e0e8f0', '#f8e8e0', '#e8f0d8', '#fff8e8']))
            yaw = {'W': 0, 'E': 0, 'S': 0, 'N': 0}[edge[1]]
            ridge_x = edge[1] in ('N', 'S')
            self.footprints.append((lx, lz, hw, hd))
            self.mesh(d, 'house', lx, lz).box(lx, KERB + hh / 2, lz, hw, hh, hd, tint, facade=(8.0, 6.0, rnd.choice(
                [0.0, 2.0, 4.0])), top=False)
            self.solid(d, 'solid', lx, lz).box(lx, KERB + hh / 2, lz, hw, hh, hd, WHITE, bottom=True)
            self.roof(d, lx, KERB + hh, lz, hw + 0.8, hd + 0.8, ridge_x,
                      rgba(rnd.choice(['#b05040', '#905040', '#606870', '#a06048'])))
            # a fence along the lot's street side, a tree in the garden
            fx0, fx1 = lx - sx / 2 + 0.3, lx + sx / 2 - 0.3
            fz0, fz1 = lz - sz / 2 + 0.3, lz + sz / 2 - 0.3
            fence = rgba('#e8e4dc')
            if edge[1] in ('S', 'N'):
                fz = fz0 if edge[1] == 'S' else fz1
                for a0, a1 in ((fx0, lx - 1.5), (lx + 1.5, fx1)):
                    self.box(d, 'props', (a0 + a1) / 2, KERB + 0.45, fz, a1 - a0, 0.9, 0.1, fence)
            else:
                fx = fx0 if edge[1] == 'W' else fx1
                for a0, a1 in ((fz0, lz - 1.5), (lz + 1.5, fz1)):
                    self.box(d, 'props', fx, KERB + 0.45, (a0 + a1) / 2, 0.1, 0.9, a1 - a0, fence)
            if sx > 14 or sz > 14:
                tx = lx + (sx / 2 - 2.5) * (1 if rnd.random() < 0.5 else -1)
                tz = lz + (sz / 2 - 2.5) * (1 if rnd.random() < 0.5 else -1)
                self.tree(d, tx, tz, 0.9)

    def roof(self, d, cx, y, cz, sx, sz, ridge_x, col):
        m = self.mesh(d, 'tiles', cx, cz)
        rise = 2.2
        if ridge_x:
            # ridge along x: slopes face -z and +z
            hz = sz / 2
            for sgn in (-1, 1):
                zl = cz + sgn * hz
                sl = math.hypot(hz, rise)
                n = (0, hz / sl, sgn * rise / sl)
                m.quad((cx - sx / 2, y, zl), (cx + sx / 2, y, zl), (cx + sx / 2, y + rise, cz), (cx - sx / 2, y + rise, cz),
                       n, [(0, 0), (sx / 3, 0), (sx / 3, sl / 3), (0, sl / 3)], col)
            for sgn in (-1, 1):
                xg = cx + sgn * sx / 2
                m.tri((xg, y, cz - hz), (xg, y, cz + hz), (xg, y + rise, cz), (sgn, 0, 0), (0, 0), (1, 0), (0.5, 0.7), col)
        else:
            hx = sx / 2
            for sgn in (-1, 1):
                xl = cx + sgn * hx
                sl = math.hypot(hx, rise)
                n = (sgn * rise / sl, hx / sl, 0)
                m.quad((xl, y, cz - sz / 2), (xl, y, cz + sz / 2), (cx, y + rise, cz + sz / 2), (cx, y + rise, cz - sz / 2),
                       n, [(0, 0), (sz / 3, 0), (sz / 3, sl / 3), (0, sl / 3)], col)
            for sgn in (-1, 1):
                zg = cz + sgn * sz / 2
                m.tri((cx - hx, y, zg), (cx + hx, y, zg), (cx, y + rise, zg), (0, 0, sgn), (0, 0), (1, 0), (0.5, 0.7), col)

    def docks_block(self, inner, bb):
        d = 'docks'
        cx, cz = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
        self.mesh(d, 'concrete', cx, cz).poly_top(inner, KERB + 0.03, rgba('#a8a49c'), 4.0)
        w, h = bb[2] - bb[0], bb[3] - bb[1]
        quay = bb[1] < RIVER[1] + 5
        kind = 'yard' if (quay or rnd.random() < 0.45) else 'warehouse'
        if abs(cx - 202) < 40 and bb[1] > 330:
            kind = 'open'
        if kind == 'warehouse':
            for (lx, lz, sx, sz, i, j, n, m) in self.lots(inner, bb, 40, 6):
                col = rgba(rnd.choice(['#c0c4c8', '#a8b4b8', '#c8b8a0', '#98a8b0']))
                hgt = rnd.choice([9, 10, 12])
                self.building(d, 'warehouse', lx, lz, sx, sz, hgt, col, (16.0, 8.0))
        elif kind == 'open':
            # an empty warehouse a fighter group can hold: walls with a wide door, a roof on posts
            sx, sz = min(w - 6, 44), min(h - 6, 26)
            hgt = 10.0
            col = rgba('#b8c0c4')
            t = 0.5
            door = 10.0
            z0 = cz - sz / 2
            for a0, a1 in ((cx - sx / 2, cx - door / 2), (cx + door / 2, cx + sx / 2)):
                self.box(d, 'warehouse', (a0 + a1) / 2, KERB + hgt / 2, z0, a1 - a0, hgt, t, col,
                         facade=(16.0, 8.0, 0.0), top=False)
            self.box(d, 'warehouse', cx, KERB + hgt / 2, cz + sz / 2, sx, hgt, t, col, facade=(16.0, 8.0, 0.0), top=False)
            for sgn in (-1, 1):
                self.box(d, 'warehouse', cx + sgn * sx / 2, KERB + hgt / 2, cz, t, hgt, sz, col, facade=(16.0, 8.0, 0.0),
                         top=False)
            self.box(d, 'warehouse', cx, KERB + hgt + 0.2, cz, sx + 1, 0.4, sz + 1, rgba('#909498'), collide='solid')
            # crates inside for cover
            for k in range(6):
                self.box(d, 'props', cx + rnd.uniform(-sx / 2 + 4, sx / 2 - 4), KERB + 0.6,
                         cz + rnd.uniform(-sz / 2 + 4, sz / 2 - 4), 1.2, 1.2, 1.2, rgba('#a07840'))
            self.places['fighterAreas'].append({'name': 'DocksWarehouse', 'district': d,
                                                'center': r3([cx, KERB, cz]), 'radius': round(min(sx, sz) / 2 - 2, 1),
                                                'door': r3([cx, KERB, z0])})
        else:
            # rows of containers with lanes between them, stacks of one to three
            lanes = []
            cw, cl, ch = 2.44, 12.2, 2.6
            zrow = bb[1] + 4
            row = 0
            while zrow + cl < bb[3] - 4:
                x = bb[0] + 4
                while x + cw * 3 < bb[2] - 4:
                    if rnd.random() < 0.8:
                        for k in range(3):
                            stack = rnd.choice([1, 1, 2, 2, 3])
                            for lvl in range(stack):
                                col = rgba(rnd.choice(['#b03a2e', '#2e5e9e', '#3a8a4a', '#d09a2a', '#7a3a8a',
                                                       '#d0d0c8', '#4a6a7a', '#c06030']))
                                px, pz = x + cw * k + cw / 2, zrow + cl / 2
                                if rect_in(inner, px, pz, cw, cl):
                                    self.box(d, 'container', px, KERB + ch * lvl + ch / 2, pz, cw - 0.05, ch - 0.02,
                                             cl, col, facade=(12.2, 2.6, 0.0))
                    x += cw * 3 + rnd.choice([5.0, 6.0, 8.0])
                lanes.append(zrow + cl + 3)
                zrow += cl + rnd.choice([6.0, 7.0, 9.0])
                row += 1
            self.yards.append({'district': d, 'center': r3([cx, KERB, cz]), 'radius': round(min(w, h) / 2 - 3, 1)})

    def cranes(self):
        d = 'docks'
        col = rgba('#e0a020')
        for x in (-250.0, -40.0, 160.0, 320.0):
            z = RIVER[1] + 3.5
            span = 6.0
            for lx in (-5, 5):
                for lz in (0, span):
                    self.box(d, 'metal', x + lx, 12, z + lz, 1.0, 24, 1.0, col)
            self.box(d, 'metal', x, 24.5, z + span / 2, 12, 1.2, span + 1, col, collide=None)
            self.box(d, 'metal', x, 26, z - 8, 2.0, 1.4, 30, col, collide=None)  # the boom over the water
            self.box(d, 'metal', x, 26.5, z + span + 4, 3, 3, 5, rgba('#505860'), collide=None)  # counterweight

    def pier(self):
        d = 'docks'
        wood = rgba('#8a6a48')
        x0, x1, z0, z1 = 258.0, 282.0, RIVER[0] + 10, RIVER[1]
        poly = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        self.mesh(d, 'planks', (x0 + x1) / 2, (z0 + z1) / 2).slab(poly, -0.6, 0.0, wood, 3.0)
        self.solid(d, 'street', (x0 + x1) / 2, (z0 + z1) / 2).slab(poly, -0.6, 0.0, WHITE, 3.0)
        for x in (x0 + 0.5, x1 - 0.5):
            for z in (z0 + 0.5, (z0 + z1) / 2, z1 - 0.5):
                self.mesh(d, 'props', x, z).cylinder(x, BED_Y, z, 0.35, -BED_Y - 0.6, rgba('#5a4a38'), sides=6,
                                                      top=False)
        # bollards round the end, a railing at the end
        self.box(d, 'metal', (x0 + x1) / 2, 0.5, z0 + 0.2, x1 - x0, 1.0, 0.2, rgba('#404448'))
        for x in (x0 + 0.2, x1 - 0.2):
            self.box(d, 'metal', x, 0.5, (z0 + z1) / 2, 0.2, 1.0, z1 - z0, rgba('#404448'))
        self.places['fighterAreas'].append({'name': 'DocksPier', 'district': d, 'center': r3([(x0 + x1) / 2, 0, (z0 + z1) / 2]),
                                            'radius': 9.0})

    def park(self, inner, bb):
        d = 'park'
        cx, cz = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
        self.mesh(d, 'grass', cx, cz).poly_top(inner, KERB + 0.03, rgba('#b0d098'), 4.0)
        self.solid(d, 'grass', cx, cz).poly_top(inner, KERB + 0.03, WHITE, 4.0)
        # the dirt track: a loop round the park with a straight across its middle
        x0, z0, x1, z1 = bb[0] + 22, bb[1] + 22, bb[2] - 22, bb[3] - 22
        r = 18.0
        loop = []
        for (ccx, ccz, a0) in ((x1 - r, z0 + r, 90), (x1 - r, z1 - r, 0), (x0 + r, z1 - r, -90), (x0 + r, z0 + r, 180)):
            for k in range(7):
                a = math.radians(a0 + 90 - k * 15)
                loop.append((ccx + r * math.sin(a), ccz + r * math.cos(a)))
        loop.append(loop[0])
        ty = KERB + 0.06
        width = 8.0
        self.track_strip(d, loop, width, ty)
        mid = (z0 + z1) / 2
        self.track_strip(d, [(x0, mid), (x1, mid)], width, ty)
        self.places['dirtTrack'] = [r3([x, ty, z]) for x, z in loop]
        # jump ramps on the straights
        ramps = [('ParkRampEast', x1, (z0 + z1) / 2 - 45, 0.0), ('ParkRampWest', x0, (z0 + z1) / 2 + 45, 180.0),
                 ('ParkRampNorth', (x0 + x1) / 2, z1, -90.0), ('ParkRampSouth', (x0 + x1) / 2 + 10, z0, 90.0),
                 ('ParkRampMiddle', (x0 + x1) / 2 - 20, mid, 90.0)]
        for name, rx, rz, yaw in ramps:
            self.jump_ramp(d, name, rx, rz, yaw, ty)
        # trees in clumps off the track, benches along the paths, a kiosk
        for k in range(40):
            tx, tz = rnd.uniform(bb[0] + 4, bb[2] - 4), rnd.uniform(bb[1] + 4, bb[3] - 4)
            if self.near_track(tx, tz, loop, 9) or abs(tz - mid) < 9:
                continue
            self.tree(d, tx, tz, rnd.uniform(0.9, 1.4))
        for k in range(6):
            self.bench(d, bb[0] + 8, bb[1] + 20 + k * 38, 90)
        self.kiosk(d, cx + 12, mid + 12)
        self.bin(d, cx + 16, mid + 12)
        self.places['fighterAreas'].append({'name': 'ParkMeadow', 'district': d, 'center': r3([cx - 30, KERB, mid + 40]),
                                            'radius': 20.0})

    def near_track(self, x, z, pts, dist):
        for (ax, az), (bx, bz) in zip(pts, pts[1:]):
            dx, dz = bx - ax, bz - az
            ln2 = dx * dx + dz * dz
            t = max(0, min(1, ((x - ax) * dx + (z - az) * dz) / ln2)) if ln2 else 0
            if math.hypot(x - ax - t * dx, z - az - t * dz) < dist:
                return True
        return False

    def track_strip(self, d, pts, width, y):
        for (ax, az), (bx, bz) in zip(pts, pts[1:]):
            dx, dz = bx - ax, bz - az
            ln = math.hypot(dx, dz)
            if ln < 0.01:
                continue
            ux, uz = dx / ln, dz / ln
            rx, rz = uz, -ux
            hw = width / 2
            # a little past each end so the pieces overlap at the bends
            ax, az, bx, bz = ax - ux * 2, az - uz * 2, bx + ux * 2, bz + uz * 2
            poly = [(ax - rx * hw, az - rz * hw), (ax + rx * hw, az + rz * hw), (bx + rx * hw, bz + rz * hw),
                    (bx - rx * hw, bz - rz * hw)]
            mx, mz = (ax + bx) / 2, (az + bz) / 2
            self.mesh(d, 'dirt', mx, mz).poly_top(poly, y, rgba('#c8a880'), 4.0)
            self.solid(d, 'dirt', mx, mz).poly_top(poly, y, WHITE, 4.0)

    def jump_ramp(self, d, name, x, z, yaw, y0):
        # up at 15 degrees to 1.6 m, and a flat drop behind
        length, height, width = 6.0, 1.6, 6.0
        col = rgba('#b09070')
        self.mesh(d, 'dirt', x, z).ramp(x, z, yaw, width, length, height, col)
        self.solid(d, 'dirt', x, z).ramp(x, z, yaw, width, length, height, WHITE)
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        self.places['ramps'].append({'name': name, 'district': d, 'position': r3([x - s * 20, y0, z - c * 20]),
                                     'heading': round(yaw % 360, 1), 'top': r3([x + s * 3, height, z + c * 3])})

    # -- the raised highway and the bridges
    def highway(self):
        d = 'downtown'
        hw = next(r for r in self.roads if r.name == 'Highway')
        concrete = rgba('#c0bcb4')
        pts = hw.pts
        for a, b in zip(pts, pts[1:]):
            (ax, ay, az), (bx, by, bz) = a, b
            if ay == 0 and by == 0:
                continue
            half = hw.width / 2 + 0.6
            if ay == by:
                # the deck: a slab 1.2 m thick with its railings
                poly = [(ax, az - half), (bx, bz - half), (bx, bz + half), (ax, az + half)]
                mx = (ax + bx) / 2
                self.mesh(d, 'concrete', mx, az).slab(poly, ay - 1.2, ay, concrete, 4.0)
                self.mesh(d, 'concrete', mx, az).poly_top(poly, ay - 1.2, concrete, 4.0, n=(0, -1, 0))
                self.solid(d, 'street', mx, az).slab(poly, ay - 1.2, ay, WHITE, 4.0)
                # pillars clear of the streets underneath
                x = min(ax, bx) + 6
                while x < max(ax, bx) - 4:
                    if all(abs(x - sx) > 9 for sx in XS):
                        for sz in (-4, 4):
                            self.box(d, 'concrete', x, (ay - 1.2) / 2, az + sz, 1.2, ay - 1.2, 1.2, concrete,
                                     uv_scale=2.0)
                    x += 18
            else:
                # a ramp: a solid wedge from the ground to the deck
                lx = bx - ax
                yaw = 90.0 if (by > ay) == (lx > 0) else -90.0
                high = max(ay, by)
                self.mesh(d, 'concrete', (ax + bx) / 2, az).ramp((ax + bx) / 2, az, yaw, half * 2, abs(lx), high, concrete)
                self.solid(d, 'street', (ax + bx) / 2, az).ramp((ax + bx) / 2, az, yaw, half * 2, abs(lx), high, WHITE)
            # railings: low walls on both edges following the slope
            for sz in (-half + 0.2, half - 0.2):
                steps = max(1, int(abs(bx - ax) // 8))
                for k in range(steps):
                    x0 = ax + (bx - ax) * k / steps
                    x1 = ax + (bx - ax) * (k + 1) / steps
                    y0 = ay + (by - ay) * k / steps
                    y1 = ay + (by - ay) * (k + 1) / steps
                    ym = (y0 + y1) / 2
                    if ym < 0.3:
                        continue
                    self.box(d, 'concrete', (x0 + x1) / 2, ym + 0.5, az + sz, abs(x1 - x0) + 0.05, 1.0 + abs(y1 - y0),
                             0.4, concrete, uv_scale=2.0)

    def bridges(self):
        d = 'docks'
        stone = rgba('#b8b0a4')
        for x in BRIDGES_X:
            half = STREET_W / 2 + 1.5
            poly = [(x - half, RIVER[0] - 0.5), (x + half, RIVER[0] - 0.5), (x + half, RIVER[1] + 0.5),
                    (x - half, RIVER[1] + 0.5)]
            self.mesh(d, 'concrete', x, (RIVER[0] + RIVER[1]) / 2).slab(poly, -1.2, 0.0, stone, 4.0)
            self.mesh(d, 'concrete', x, (RIVER[0] + RIVER[1]) / 2).poly_top(poly, -1.2, stone, 4.0, n=(0, -1, 0))
            self.solid(d, 'street', x, (RIVER[0] + RIVER[1]) / 2).slab(poly, -1.2, 0.0, WHITE, 4.0)
            for sx in (-half + 0.3, half - 0.3):
                self.box(d, 'concrete', x + sx, 0.6, (RIVER[0] + RIVER[1]) / 2, 0.6, 1.2, RIVER[1] - RIVER[0] + 1, stone,
                         uv_scale=2.0)
            for zc in (RIVER[0] + 12, RIVER[1] - 12):
                self.box(d, 'concrete', x, (BED_Y - 1.2) / 2, zc, STREET_W, -BED_Y - 1.2, 2.0, stone, uv_scale=2.0)

    # -- street furniture
    def street_props(self):
        metal = rgba('#505458')
        lamp_every = 36.0
        lit = 0
        for a, b, r in self.edges:
            pa, pb = self.node_pos[a], self.node_pos[b]
            dx, dz = pb[0] - pa[0], pb[2] - pa[2]
            ln = math.hypot(dx, dz)
            if ln < 20:
                continue
            ux, uz = dx / ln, dz / ln
            rx, rz = uz, -ux
            main = r.kind in ('ring', 'avenue', 'highway') or district_at((pa[0] + pb[0]) / 2, (pa[2] + pb[2]) / 2) == 'downtown'
            t = 12.0
            k = 0
            while t < ln - 12:
                side = 1 if k % 2 == 0 else -1
                off = r.width / 2 + (0.8 if r.kind != 'highway' else 0.2)
                x, z = pa[0] + ux * t + rx * off * side, pa[2] + uz * t + rz * off * side
                y = pa[1] + (pb[1] - pa[1]) * t / ln
                base = y + (KERB if r.kind != 'highway' and not self.over_water(x, z) else 0)
                if (r.kind == 'highway' and y < 1) or (r.kind != 'highway' and abs(z - HIGHWAY_Z) < 10 and abs(x) < 165):
                    t += lamp_every
                    k += 1
                    continue
                d = district_at(x, z)
                self.mesh(d, 'metal', x, z).cylinder(x, base, z, 0.12, 6.5, metal, sides=6)
                hx, hz = x - rx * side * 1.0, z - rz * side * 1.0
                self.mesh(d, 'metal', x, z).box((x + hx) / 2, base + 6.4, (z + hz) / 2, 0.12, 0.12, 0.12, metal)
                self.box(d, 'metal', hx, base + 6.35, hz, 0.5, 0.2, 0.9, rgba('#e8e4d0'), yaw=math.degrees(math.atan2(ux, uz)),
                         collide=None)
                self.solid(d, 'solid', x, z).box(x, base + 1.5, z, 0.3, 3.0, 0.3, WHITE, bottom=True)
                lit += 1
                if (main and lit % 2 == 0) or lit % 5 == 0:
                    self.lamps.append((hx, base + 6.1, hz))
                t += lamp_every
                k += 1
        # traffic lights at the ring's and the avenues' junctions
        for nid, (x, y, z) in self.node_pos.items():
            if self.degree.get(nid, 0) < 3 or y != 0:
                continue
            kinds = set(r.kind for a, b, r in self.edges if nid in (a, b))
            if not (kinds & {'ring', 'avenue'}):
                continue
            here = [(self.node_pos[b if a == nid else a], r) for a, b, r in self.edges if nid in (a, b)]
            widest = max(r.width for _, r in here)
            d = district_at(x, z)

            def clear_of_roads(px, pz):
                # a diagonal stretch (the ring's cut corners) runs through the usual corner
                for (ox, _, oz), r in here:
                    ex, ez = ox - x, oz - z
                    t = max(0.0, min(1.0, ((px - x) * ex + (pz - z) * ez) / (ex * ex + ez * ez)))
                    if math.hypot(px - x - ex * t, pz - z - ez * t) < r.width / 2 + 0.8:
                        return False
                return True
            posts = 0
            for sx, sz in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
                px, pz = x + sx * (widest / 2 + 1.2), z + sz * (widest / 2 + 1.2)
                if posts == 2 or self.over_water(px, pz) or not clear_of_roads(px, pz):
                    continue
                posts += 1
                self.mesh(d, 'metal', px, pz).cylinder(px, KERB, pz, 0.1, 3.6, rgba('#303438'), sides=6)
                self.box(d, 'metal', px, KERB + 4.0, pz, 0.4, 1.1, 0.4, rgba('#202428'), collide=None)
                for k, colr in enumerate(('#ff3020', '#ffb020', '#30e060')):
                    lit_one = (k == 0) if sx > 0 else (k == 2)
                    c = rgba(colr) if lit_one else shade(rgba(colr), 0.25)
                    self.mesh(d, 'signals', px, pz).box(px - 0.21 * sx, KERB + 4.35 - k * 0.34, pz - 0.21 * sz, 0.06, 0.22,
                                                        0.22, c)
                self.solid(d, 'solid', px, pz).box(px, KERB + 1.8, pz, 0.25, 3.6, 0.25, WHITE, bottom=True)
        # barriers across the dead ends
        for nid, (x, y, z) in self.node_pos.items():
            if self.degree.get(nid, 0) != 1:
                continue
            a, b, r = next(e for e in self.edges if nid in (e[0], e[1]))
            other = self.node_pos[b if a == nid else a]
            dx, dz = x - other[0], z - other[2]
            ln = math.hypot(dx, dz)
            ux, uz = dx / ln, dz / ln
            bx, bz = x + ux * (r.width / 2 - 0.5), z + uz * (r.width / 2 - 0.5)
            yaw = math.degrees(math.atan2(ux, uz))
            d = district_at(x, z)
            for k in range(3):
                off = (k - 1) * r.width / 3
                px, pz = bx + uz * off, bz - ux * off
                self.box(d, 'barrier', px, 0.55, pz, r.width / 3 - 0.3, 1.1, 0.4, WHITE, yaw=yaw,
                         facade=(2.0, 1.1, 0.0))
        # parked cars along the quieter streets
        for a, b, r in self.edges:
            if r.kind != 'street':
                continue
            pa, pb = self.node_pos[a], self.node_pos[b]
            mx, mz = (pa[0] + pb[0]) / 2, (pa[2] + pb[2]) / 2
            d = district_at(mx, mz)
            if d not in ('suburbs', 'oldtown') or rnd.random() < 0.4:
                continue
            dx, dz = pb[0] - pa[0], pb[2] - pa[2]
            ln = math.hypot(dx, dz)
            if ln < 40:
                continue
            ux, uz = dx / ln, dz / ln
            rx, rz = uz, -ux
            yaw = math.degrees(math.atan2(ux, uz))
            t = 16.0
            while t < ln - 16:
                if rnd.random() < 0.35:
                    off = r.width / 2 - 1.1
                    self.parked_car(d, pa[0] + ux * t + rx * off, pa[2] + uz * t + rz * off, yaw)
                t += rnd.uniform(7, 14)

    def over_water(self, x, z):
        return RIVER[0] - 0.5 < z < RIVER[1] + 0.5


# ---------------------------------------------------------------------------------------------
# Textures: small tiles made here, repeated over the meshes (the renderer mipmaps them).

def png(w, h, px):
    """px: bytes of RGBA rows."""
    raw = b''.join(b'\x00' + px[y * w * 4:(y + 1) * w * 4] for y in range(h))

    def chunk(t, data):
        c = struct.pack('>I', len(data)) + t + data
        return c + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


class Noise:
    """Tileable value noise on a square of `size` pixels."""

    def __init__(self, seed, cells):
        r = random.Random(seed)
        self.cells = cells
        self.v = [r.random() for _ in range(cells * cells)]

    def at(self, x, y, size):
        fx, fy = x * self.cells / size, y * self.cells / size
        ix, iy = int(fx), int(fy)
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        c = self.cells
        a = self.v[(iy % c) * c + ix % c]
        b = self.v[(iy % c) * c + (ix + 1) % c]
        d = self.v[((iy + 1) % c) * c + ix % c]
        e = self.v[((iy + 1) % c) * c + (ix + 1) % c]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (d * (1 - tx) + e * tx) * ty


def texture(name, size, fn):
    px = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            r, g, b, a = fn(x, y)
            i = (y * size + x) * 4
            px[i] = max(0, min(255, int(r)))
            px[i + 1] = max(0, min(255, int(g)))
            px[i + 2] = max(0, min(255, int(b)))
            px[i + 3] = max(0, min(255, int(a)))
    return png(size, size, bytes(px))


def textures():
    S = 128
    n1, n2, n3 = Noise(1, 8), Noise(2, 32), Noise(3, 64)
    grain = random.Random(4)
    speck = [grain.random() for _ in range(S * S)]
    out = {}

    def asphalt_px(x, y, size=S):
        k = 0.75 + 0.18 * n1.at(x, y, size) + 0.12 * n3.at(x, y, size) + 0.1 * (speck[(y % S) * S + x % S] - 0.5)
        return 100 * k, 100 * k, 104 * k

    out['asphalt'] = texture('asphalt', S, lambda x, y: (*asphalt_px(x, y), 255))

    def road(lanes):
        # u across the street (0..1), v along it: 12 m per tile
        def fn(x, y):
            r, g, b = asphalt_px(x, y)
            u = (x + 0.5) / S
            wear = n2.at(x, y, S)
            if lanes == 1:
                line = abs(u - 0.5) < 0.008 and (y % S) < S // 3  # dashed centre
            else:
                line = (abs(u - 0.5) < 0.012 and abs(u - 0.5) > 0.002) or (
                    (abs(u - 0.25) < 0.006 or abs(u - 0.75) < 0.006) and (y % S) < S // 3)
            edge = abs(u - 0.04) < 0.007 or abs(u - 0.96) < 0.007
            if line or edge:
                k = 0.65 + 0.35 * wear
                yellow = lanes > 1 and abs(u - 0.5) < 0.02
                tr, tg, tb = (225, 190, 60) if yellow else (230, 230, 222)
                r, g, b = r + (tr - r) * k, g + (tg - g) * k, b + (tb - b) * k
            # tyre tracks: darker bands in each lane
            for c in ((0.27, 0.73) if lanes == 1 else (0.14, 0.36, 0.64, 0.86)):
                if abs(u - c) < 0.05:
                    r, g, b = r * 0.92, g * 0.92, b * 0.92
            return r, g, b, 255
        return fn

    out['road'] = texture('road', S, road(1))
    out['road4'] = texture('road4', S, road(2))

    def paving(x, y):
        t = 16
        gx, gy = x % t, y % t
        row = (y // t) % 2
        gx = (x + row * t // 2) % t
        joint = gx == 0 or gy == 0
        k = 0.85 + 0.15 * n1.at(x, y, S) + 0.06 * (speck[y * S + x] - 0.5)
        v = 215 * k * (0.7 if joint else 1.0)
        return v, v * 0.98, v * 0.95, 255

    out['paving'] = texture('paving', S, paving)

    def grass(x, y):
        k = 0.7 + 0.3 * n2.at(x, y, S) + 0.15 * (speck[y * S + x] - 0.5)
        return 120 * k, 170 * k, 90 * k, 255

    out['grass'] = texture('grass', S, grass)

    def dirt(x, y):
        k = 0.7 + 0.25 * n1.at(x, y, S) + 0.2 * n3.at(x, y, S) + 0.2 * (speck[y * S + x] - 0.5)
        return 190 * k, 150 * k, 110 * k, 255

    out['dirt'] = texture('dirt', S, dirt)

    def concrete(x, y):
        k = 0.82 + 0.14 * n1.at(x, y, S) + 0.08 * n3.at(x, y, S)
        seam = x % 64 == 0 or y % 64 == 0
        v = 220 * k * (0.85 if seam else 1)
        return v, v, v * 0.97, 255

    out['concrete'] = texture('concrete', S, concrete)

    def water(x, y):
        k = 0.8 + 0.2 * n2.at(x, y, S) + 0.1 * n1.at(x, y, S)
        return 130 * k, 170 * k, 190 * k, 255

    out['water'] = texture('water', S, water)

    def roof(x, y):
        k = 0.75 + 0.2 * n3.at(x, y, S) + 0.15 * (speck[y * S + x] - 0.5)
        return 180 * k, 176 * k, 168 * k, 255

    out['roof'] = texture('roof', S, roof)

    def tiles(x, y):
        row = y % 16
        k = 0.8 + 0.15 * n1.at(x, y, S) - (0.25 if row < 2 else 0) - 0.02 * row
        return 255 * k, 255 * k, 255 * k, 255

    out['tiles'] = texture('tiles', S, tiles)

    lit = random.Random(9)
    T = 256

    def facade(kind):
        # a tile of 4 x 4 windows (a window every 3 m across, a floor every 3.4-3.5 m up); the
        # alpha marks the windows that are lit at night
        cols, rows = 4, 4
        on = [[lit.random() < 0.35 for _ in range(cols)] for _ in range(rows)]
        cw, ch = T // cols, T // rows
        nn = Noise(11 + len(kind), 16)

        def fn(x, y):
            cx, cy = x % cw, (T - 1 - y) % ch
            ci, cj = x // cw, (T - 1 - y) // ch
            k = 0.9 + 0.1 * nn.at(x, y, T)
            if kind == 'glass':
                wall = (150 * k, 160 * k, 170 * k)
                win = cx > 3 and cx < cw - 3 and cy > 10 and cy < ch - 4
                glass = (70 * k, 95 * k, 125 * k)
            elif kind == 'office':
                wall = (205 * k, 200 * k, 190 * k)
                win = cx > 12 and cx < cw - 12 and cy > 18 and cy < ch - 12
                glass = (60 * k, 75 * k, 95 * k)
            elif kind == 'brick':
                bx = (x + ((y // 6) % 2) * 8) % 16
                mortar = y % 6 == 0 or bx == 0
                base = (170, 90, 70) if not mortar else (190, 180, 170)
                kk = k * (0.85 + 0.15 * speck[(y % S) * S + x % S])
                wall = (base[0] * kk, base[1] * kk, base[2] * kk)
                win = cx > 14 and cx < cw - 14 and cy > 14 and cy < ch - 10
                glass = (55 * k, 60 * k, 70 * k)
            elif kind == 'house':
                wall = (235 * k, 230 * k, 220 * k)
                win = cx > 18 and cx < cw - 18 and cy > 20 and cy < ch - 14
                glass = (70 * k, 85 * k, 100 * k)
            elif kind == 'warehouse':
                ridge = (x % 16) < 8
                v = (185 if ridge else 160) * k
                return v, v, v, 255
            else:  # container: ribs along the length, darker ends
                ridge = (x % 8) < 4
                v = (235 if ridge else 200) * k
                end = x < 6 or x > T - 7
                if end:
                    v *= 0.7
                return v, v, v, 255
            if win:
                lit_on = on[cj % rows][ci % cols]
                if lit_on:
                    return 255 * k, 220 * k, 150 * k, 0
                frame = cx in (4, cw - 4) or cy in (11, ch - 5)
                return (*glass, 255) if not frame else (*wall, 255)
            return (*wall, 255)
        return fn

    for kind in ('glass', 'office', 'brick', 'house', 'warehouse', 'container'):
        out[kind] = texture(kind, T, facade(kind))

    def barrier(x, y):
        stripe = ((x + y) // 16) % 2 == 0
        return (230, 40, 30, 255) if stripe else (240, 240, 240, 255)

    out['barrier'] = texture('barrier', 64, barrier)

    def planks(x, y):
        joint = x % 16 == 0
        k = 0.8 + 0.2 * n2.at(x, y, S)
        return (150 * k * (0.6 if joint else 1), 110 * k * (0.6 if joint else 1), 75 * k * (0.6 if joint else 1), 255)

    out['planks'] = texture('planks', S, planks)
    return out


# ---------------------------------------------------------------------------------------------
# Output

TEXTURED = {'asphalt': 'asphalt', 'road': 'road', 'road4': 'road4', 'paving': 'paving', 'grass': 'grass',
            'dirt': 'dirt', 'concrete': 'concrete', 'water': 'water', 'roof': 'roof', 'tiles': 'tiles',
            'glass': 'glass', 'office': 'office', 'brick': 'brick', 'house': 'house', 'warehouse': 'warehouse',
            'container': 'container', 'barrier': 'barrier', 'planks': 'planks'}
FLAT = {'asphalt', 'road', 'road4', 'paving', 'grass', 'dirt', 'water', 'planks', 'marks'}
UNLIT = {'signals'}
SURFACES = {'street': ('street', 1.0), 'grass': ('grass', 0.8), 'dirt': ('dirt', 0.55), 'solid': (None, 1.0)}


def title(s):
    return s[0].upper() + s[1:]


def write(out, rel, data, written):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(path, 'wb') as f:
        f.write(data)
    written.append(rel)


def dijkstra(adj, a, b):
    import heapq
    dist = {a: 0.0}
    prev = {}
    q = [(0.0, a)]
    while q:
        d, n = heapq.heappop(q)
        if n == b:
            break
        if d > dist.get(n, 1e18):
            continue
        for m, w in adj.get(n, []):
            nd = d + w
            if nd < dist.get(m, 1e18):
                dist[m] = nd
                prev[m] = n
                heapq.heappush(q, (nd, m))
    return dist.get(b)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', default=ROOT, help='write under this folder instead of the repository (checks)')
    out = ap.parse_args().out
    city = City()
    city.ground()
    city.river()
    city.edge_walls()
    city.streets()
    city.crossings()
    city.blocks()
    city.highway()
    city.bridges()
    city.cranes()
    city.pier()
    city.street_props()
    written = []

    # meshes and the prefab
    groups = {d: [] for d in DISTRICTS}
    stats = {'triangles': 0, 'vertices': 0, 'objects': 0, 'bytes': 0}
    for (d, mat, (cx, cz)), m in sorted(city.render.items()):
        if m.empty():
            continue
        rel = 'world/city/%s_%s_%d%d.mesh' % (d, mat, cx, cz)
        data = m.serialize(top_first=mat in FLAT)
        write(out, 'content/' + rel, data, written)
        stats['triangles'] += len(m.idx) // 3
        stats['vertices'] += len(m.pos)
        stats['bytes'] += len(data)
        fields = {'primitive': 'None', 'meshFile': rel, 'castShadows': mat not in FLAT}
        if mat.endswith('_detail'):
            fields['drawDistance'] = DETAIL_DISTANCE
        if mat in TEXTURED:
            fields['texture'] = 'world/city/%s.png' % TEXTURED[mat]
        if mat in UNLIT:
            fields['unlit'] = True
        groups[d].append({'name': '%s%d%d' % (title(mat).replace('_detail', 'Detail'), cx, cz),
                          'components': [{'type': 'MeshRenderer', 'fields': fields}]})
    for (d, surface, (cx, cz)), m in sorted(city.collide.items()):
        if m.empty():
            continue
        rel = 'world/city/%s_%s_%d%d.collider.mesh' % (d, surface, cx, cz)
        data = m.serialize()
        write(out, 'content/' + rel, data, written)
        stats['bytes'] += len(data)
        tag, grip = SURFACES[surface]
        o = {'name': 'Collider%s%d%d' % (title(surface), cx, cz), 'layer': GROUND}
        if tag:
            o['tag'] = tag
        f = {'file': rel}
        if grip != 1.0:
            f['grip'] = grip
        o['components'] = [{'type': 'MeshCollider', 'fields': f}]
        groups[d].append(o)
    lamps = []
    for i, (x, y, z) in enumerate(city.lamps):
        lamps.append({'name': 'Lamp%d' % i, 'tag': 'streetlamp', 'position': r3([x, y, z]), 'components': [
            {'type': 'Light', 'fields': {'type': 'Point', 'color': '#ffd9a0ff', 'intensity': 3.2, 'range': 19}}]})
    children = [{'name': title(d), 'children': groups[d]} for d in DISTRICTS if groups[d]]
    children.append({'name': 'StreetLamps', 'children': lamps})
    stats['objects'] = 1 + len(children) + sum(len(g) for g in groups.values()) + len(lamps)
    prefab = {'prefab': 'City', 'root': {'name': 'City', 'children': children}}
    write(out, 'content/prefabs/city.prefab.json', json.dumps(prefab, indent=1) + '\n', written)

    for name, data in sorted(textures().items()):
        write(out, 'content/world/city/%s.png' % name, data, written)

    # the road graph
    nodes = sorted(city.nodes.values(), key=lambda n: n[0])
    graph = {'name': 'city', 'nodes': [{'id': nid, 'position': r3(p)} for nid, p in nodes], 'edges': []}
    seen = set()
    adj = {}
    for a, b, r in city.edges:
        key = tuple(sorted((a, b)))
        if key in seen:
            continue
        seen.add(key)
        graph['edges'].append({'from': a, 'to': b, 'twoWay': True, 'lanes': r.lanes, 'laneWidth': 3.5,
                               'width': r.width, 'speedLimit': r.speed})
        pa, pb = city.node_pos[a], city.node_pos[b]
        w = math.dist(pa, pb)
        adj.setdefault(a, []).append((b, w))
        adj.setdefault(b, []).append((a, w))
    write(out, 'content/world/city.roads.json', json.dumps(graph, indent=1) + '\n', written)

    places = make_places(city, adj)
    write(out, 'content/world/city.places.json', json.dumps(places, indent=1) + '\n', written)
    write(out, 'content/world/city/plan.png', plan_picture(city), written)
    write(out, 'content/scenes/City.scene.json', json.dumps(city_scene(places), indent=1) + '\n', written)
    write(out, 'content/world/city/stats.json', json.dumps(stats, indent=1) + '\n', written)
    print('city: %d objects, %d triangles, %d mesh bytes, %d files' % (stats['objects'], stats['triangles'],
                                                                       stats['bytes'], len(written)))


def make_places(city, adj):
    pos = city.node_pos
    places = {'name': 'city', 'seed': SEED, 'size': [2 * HALF, 2 * HALF], 'roads': 'world/city.roads.json',
              'districts': [], 'spawns': [], 'carStarts': [], 'busRoutes': [], 'fighterAreas': [],
              'helicopterRoutes': [], 'ramps': city.places['ramps'], 'dirtTrack': city.places.get('dirtTrack', [])}

    def on_lane(a, b, t):
        pa, pb = pos[a], pos[b]
        dx, dz = pb[0] - pa[0], pb[2] - pa[2]
        ln = math.hypot(dx, dz)
        ux, uz = dx / ln, dz / ln
        x = pa[0] + ux * ln * t + uz * 1.75
        z = pa[2] + uz * ln * t - ux * 1.75
        y = pa[1] + (pb[1] - pa[1]) * t
        return r3([x, y, z]), round(math.degrees(math.atan2(ux, uz)) % 360, 1)

    for d in DISTRICTS:
        edges = []
        for a, b, r in city.edges:
            pa, pb = pos[a], pos[b]
            if pa[1] != 0 or pb[1] != 0 or r.kind == 'highway':
                continue
            mx, mz = (pa[0] + pb[0]) / 2, (pa[2] + pb[2]) / 2
            if district_at(mx, mz) != d or math.dist(pa, pb) < 30:
                continue
            edges.append((a, b, mx, mz))
        cx = sum(e[2] for e in edges) / len(edges)
        cz = sum(e[3] for e in edges) / len(edges)
        places['districts'].append({'name': d, 'center': r3([cx, 0, cz])})
        edges.sort(key=lambda e: (math.hypot(e[2] - cx, e[3] - cz), e[0], e[1]))
        picks = [edges[0], edges[len(edges) // 2], edges[-1]]
        for k, (a, b, _, _) in enumerate(picks):
            p, h = on_lane(a, b, 0.3)
            places['spawns'].append({'name': '%s%d' % (title(d), k + 1), 'district': d, 'position': p, 'heading': h,
                                     'from': a, 'to': b})

    # car loops round blocks of the grid, checked to drive as drawn
    grid = {}
    for nid, p in pos.items():
        if len(nid) >= 2 and nid[0] in X_NAMES and nid[1:].isdigit():
            grid[(X_NAMES.index(nid[0]), int(nid[1:]) - 1)] = nid

    def straight(a, b):
        d = dijkstra(adj, a, b)
        return d is not None and d <= 1.2 * math.dist(pos[a], pos[b]) + 1

    loops = {d: [] for d in DISTRICTS}
    for (i0, j0), a in sorted(grid.items()):
        for (i1, j1), c in sorted(grid.items()):
            if i1 <= i0 or j1 <= j0 or (i1, j0) not in grid or (i0, j1) not in grid:
                continue
            b, e = grid[(i1, j0)], grid[(i0, j1)]
            corners = [a, b, c, e]
            cx = (XS[i0] + XS[i1]) / 2
            cz = (ZS[j0] + ZS[j1]) / 2
            d = district_at(cx, cz)
            per = 2 * (XS[i1] - XS[i0] + ZS[j1] - ZS[j0])
            if per > 1400 or not all(straight(corners[k], corners[(k + 1) % 4]) for k in range(4)):
                continue
            loops[d].append((per, corners))
    for d in DISTRICTS:
        cand = sorted(loops[d])
        chosen = []
        if cand:
            chosen.append(cand[0])
            big = [c for c in cand if c[0] >= 500]
            if big:
                chosen.append(big[len(big) // 2])
            elif len(cand) > 1:
                chosen.append(cand[-1])
        for k, (per, route) in enumerate(chosen):
            p, h = on_lane(route[0], route[1], 0.1)
            # the first stretch of a loop may not be a single edge: start on the edge that leads off
            places['carStarts'].append({'name': '%sLoop%d' % (title(d), k + 1), 'district': d, 'position': p,
                                        'heading': h, 'route': route, 'loop': True, 'length': per})

    ring = ['N-170_-120', 'N-120_-170', 'N120_-170', 'N170_-120', 'N170_120', 'N120_170', 'N-120_170', 'N-170_120']
    buses = [('BusRing', ring), ('BusCrossCity', ['E3', 'E4', 'E8', 'E9', 'E10', 'H10', 'H9', 'H8', 'H4', 'H3']),
             ('BusSuburbs', ['B2', 'F2', 'F4', 'B4']), ('BusDocks', ['E9', 'E10', 'K10', 'K11', 'B11', 'B10'])]
    for name, route in buses:
        route = [n for n in route if n in pos]
        ok = all(dijkstra(adj, route[k], route[(k + 1) % len(route)]) is not None for k in range(len(route)))
        if len(route) < 3 or not ok:
            continue
        p, h = on_lane(route[0], route[1], 0.05) if route[1] in dict(adj[route[0]]) else on_lane(
            route[0], adj[route[0]][0][0], 0.2)
        places['busRoutes'].append({'name': name, 'position': p, 'heading': h, 'route': route, 'loop': True})

    # one place per yard and one warehouse (the roomiest), so that no two names mean the same ground
    unique = {tuple(a['center']): a for a in city.yards}.values()
    yards = sorted(unique, key=lambda a: (-a['radius'], a['center'][0]))[:4]
    halls = [a for a in city.places['fighterAreas'] if a['name'] == 'DocksWarehouse']
    if halls:
        roomiest = max(halls, key=lambda a: (a['radius'], -a['center'][0]))
        city.places['fighterAreas'] = [a for a in city.places['fighterAreas']
                                       if a['name'] != 'DocksWarehouse' or a is roomiest]
    for k, a in enumerate(sorted(yards, key=lambda a: a['center'][0])):
        city.places['fighterAreas'].append(dict(name='DocksYard%d' % (k + 1), **a))
    places['fighterAreas'] = sorted(city.places['fighterAreas'], key=lambda a: a['name'])
    places['helicopterRoutes'] = [
        {'name': 'DowntownLoop', 'district': 'downtown', 'loop': True,
         'waypoints': [r3(p) for p in ((-100, 40, -100), (105, 40, -100), (105, 40, 100), (-100, 40, 100))]},
        {'name': 'DocksLoop', 'district': 'docks', 'loop': True,
         'waypoints': [r3(p) for p in ((-300, 32, 320), (300, 32, 320), (300, 32, 370), (-300, 32, 370))]},
        {'name': 'RiverRun', 'district': 'docks', 'loop': True,
         'waypoints': [r3(p) for p in ((-350, 35, 270), (350, 35, 270), (350, 40, 345), (-350, 40, 345))]},
    ]
    return places


def plan_picture(city):
    """The street plan seen from above, north (+z) up: 512 pixels over the whole city."""
    W = 512
    k = W / (2 * HALF)
    px = bytearray(W * W * 4)
    colours = {'downtown': (196, 192, 186), 'oldtown': (200, 176, 150), 'suburbs': (190, 210, 170),
               'docks': (176, 176, 182), 'park': (150, 196, 120)}

    def put(ix, iy, c):
        if 0 <= ix < W and 0 <= iy < W:
            i = (iy * W + ix) * 4
            px[i:i + 4] = bytes((c[0], c[1], c[2], 255))

    for iy in range(W):
        z = HALF - (iy + 0.5) / k
        for ix in range(W):
            x = -HALF + (ix + 0.5) / k
            if RIVER[0] < z < RIVER[1]:
                c = (90, 140, 190)
            else:
                c = colours[district_at(x, z)]
            put(ix, iy, c)

    def stroke(pts, width, c):
        for (ax, az), (bx, bz) in zip(pts, pts[1:]):
            x0, x1 = min(ax, bx) - width, max(ax, bx) + width
            z0, z1 = min(az, bz) - width, max(az, bz) + width
            dx, dz = bx - ax, bz - az
            ln2 = dx * dx + dz * dz or 1
            for iy in range(int((HALF - z1) * k), int((HALF - z0) * k) + 1):
                z = HALF - (iy + 0.5) / k
                for ix in range(int((x0 + HALF) * k), int((x1 + HALF) * k) + 1):
                    x = -HALF + (ix + 0.5) / k
                    t = max(0, min(1, ((x - ax) * dx + (z - az) * dz) / ln2))
                    if math.hypot(x - ax - t * dx, z - az - t * dz) <= width / 2:
                        put(ix, iy, c)

    for cx, cz, sx, sz in city.footprints:
        for iy in range(int((HALF - cz - sz / 2) * k), int((HALF - cz + sz / 2) * k) + 1):
            for ix in range(int((cx - sx / 2 + HALF) * k), int((cx + sx / 2 + HALF) * k) + 1):
                i = (iy * W + ix) * 4
                if 0 <= ix < W and 0 <= iy < W:
                    put(ix, iy, tuple(int(v * 0.72) for v in px[i:i + 3]))
    stroke([(p[0], p[2]) for p in city.places.get('dirtTrack', [])], 8, (170, 130, 90))
    for r in city.roads:
        if r.kind == 'highway':
            continue
        stroke([(p[0], p[2]) for p in r.pts], r.width, (90, 92, 98))
    hw = next(r for r in city.roads if r.kind == 'highway')
    stroke([(p[0], p[2]) for p in hw.pts], hw.width, (60, 62, 70))
    return png(W, W, bytes(px))


def city_scene(places):
    with open(os.path.join(ROOT, 'content', 'scenes', 'TestTrack.scene.json')) as f:
        track = json.load(f)
    keep = {'Menu', 'Sun', 'Camera', 'Skidmarks', 'PoliceBike', 'RideCanvas'}
    objects = [o for o in track['objects'] if o['name'] in keep]
    spawn = next(s for s in places['spawns'] if s['name'] == 'Downtown1')
    for o in objects:
        if o['name'] == 'PoliceBike':
            o['position'] = [spawn['position'][0], spawn['position'][1] + 0.9, spawn['position'][2]]
            o['rotation'] = [0, spawn['heading'], 0]
        if o['name'] == 'Camera':
            o.setdefault('components', [])
            for c in o['components']:
                if c['type'] == 'Camera':
                    c.setdefault('fields', {})['farClipPlane'] = 700
    objects += [
        {'name': 'Atmosphere', 'components': [{'type': 'Atmosphere', 'fields': ATMOSPHERES['day']}]},
        {'name': 'Roads', 'components': [{'type': 'RoadNetwork', 'fields': {'file': 'world/city.roads.json'}}]},
        {'name': 'Navigation', 'components': [{'type': 'NavMeshSurface', 'fields': {'file': 'nav/City.nav'}}]},
        {'name': 'City', 'prefab': 'prefabs/city.prefab.json'},
        {'name': 'MiniMap', 'components': [{'type': 'MiniMap', 'fields': {
            'target': {'ref': '/PoliceBike'}, 'height': 90, 'picture': 'world/city/plan.png',
            'pictureMin': [-HALF, -HALF], 'pictureSize': [2 * HALF, 2 * HALF]}}]},
    ]
    return {'scene': 'City', 'objects': objects}


# The three times of day a level can pick (an Atmosphere component's fields).
ATMOSPHERES = {
    'day': {'skyZenith': '#4f7fc4ff', 'skyHorizon': '#bcd2e6ff', 'fogColor': '#b4c8dcff', 'fogStart': 120,
            'fogEnd': 520, 'ambient': '#6a7080ff', 'sunColor': '#fff4e0ff', 'sunIntensity': 1.0, 'windowGlow': 0,
            'streetLamps': False},
    'dusk': {'skyZenith': '#3a3f78ff', 'skyHorizon': '#f0a070ff', 'fogColor': '#b88070ff', 'fogStart': 80,
             'fogEnd': 420, 'ambient': '#504860ff', 'sunColor': '#ffa060ff', 'sunIntensity': 0.55, 'windowGlow': 0.6,
             'streetLamps': True},
    'night': {'skyZenith': '#05070fff', 'skyHorizon': '#1a2238ff', 'fogColor': '#141a28ff', 'fogStart': 40,
              'fogEnd': 300, 'ambient': '#28304aff', 'sunColor': '#8090c0ff', 'sunIntensity': 0.12, 'windowGlow': 1.0,
              'streetLamps': True},
}


if __name__ == '__main__':
    main()
