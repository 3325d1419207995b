#!/usr/bin/env python3
"""Writes the low-poly models of the world under content/models/ as glTF 2.0 files.

Every model is flat-shaded and vertex-coloured (no textures), built from a few convex parts, with
its buffer inside the file as a data URI. glTF is right-handed with +Y up and the model's front
towards +Z; faces are counter-clockwise seen from outside. Parts that move (the chest's lid, the
door's leaf) are nodes of their own, placed at their hinge, so that turning the node opens them.

Run from anywhere: python3 scripts/make_models.py
"""
import base64
import json
import math
import os
import random
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "models")


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalise(v):
    length = math.sqrt(dot(v, v))
    return (v[0] / length, v[1] / length, v[2] / length) if length > 0 else (0.0, 1.0, 0.0)


class Mesh:
    """Triangles with one normal and one colour per face (flat shading)."""

    def __init__(self):
        self.positions, self.normals, self.colors, self.indices = [], [], [], []

    def triangle(self, a, b, c, color, inside):
        # Turned so that its normal points away from the part's inside point.
        n = cross(sub(b, a), sub(c, a))
        centre = tuple((a[i] + b[i] + c[i]) / 3.0 for i in range(3))
        if dot(n, sub(centre, inside)) < 0:
            b, c = c, b
            n = (-n[0], -n[1], -n[2])
        n = normalise(n)
        base = len(self.positions)
        for p in (a, b, c):
            self.positions.append(p)
            self.normals.append(n)
            self.colors.append(color)
        self.indices += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, color, inside):
        self.triangle(a, b, c, color, inside)
        self.triangle(a, c, d, color, inside)

    def box(self, centre, size, color, top=None):
        x, y, z = (s / 2.0 for s in size)
        cx, cy, cz = centre
        p = [(cx + sx * x, cy + sy * y, cz + sz * z) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        faces = [(0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5)]
        for i, f in enumerate(faces):
            shade = top if (top is not None and i == 3) else color
            self.quad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], shade, centre)

    def prism(self, base, radius, height, sides, color, top_radius=None):
        """A cylinder (or a cone when top_radius is 0) standing on base."""
        top_radius = radius if top_radius is None else top_radius
        bx, by, bz = base
        inside = (bx, by + height / 2.0, bz)
        ring = lambda r, y: [(bx + r * math.cos(2 * math.pi * k / sides), y, bz + r * math.sin(2 * math.pi * k / sides))
                             for k in range(sides)]
        low, high = ring(radius, by), ring(top_radius, by + height)
        for k in range(sides):
            j = (k + 1) % sides
            if top_radius > 0:
                self.quad(low[k], low[j], high[j], high[k], color, inside)
                self.triangle((bx, by + height, bz), high[k], high[j], color, inside)
            else:
                self.triangle(low[k], low[j], (bx, by + height, bz), color, inside)
            self.triangle((bx, by, bz), low[k], low[j], color, inside)

    def blob(self, centre, radii, color, seed, bumps=0.18, shades=None):
        """A lumpy ball: an octahedron split once, each corner pushed in or out a little."""
        rng = random.Random(seed)
        corners = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
        faces = [(0, 2, 4), (4, 2, 1), (1, 2, 5), (5, 2, 0), (0, 4, 3), (4, 1, 3), (1, 5, 3), (5, 0, 3)]
        cache = {}

        def mid(i, j):
            key = (min(i, j), max(i, j))
            if key not in cache:
                cache[key] = len(corners)
                corners.append(normalise(tuple((corners[i][k] + corners[j][k]) / 2 for k in range(3))))
            return cache[key]

        split = []
        for a, b, c in faces:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            split += [(a, ab, ca), (ab, b, bc), (ca, bc, c), (ab, bc, ca)]
        scale = [1.0 + rng.uniform(-bumps, bumps) for _ in corners]
        points = [tuple(centre[k] + corners[i][k] * radii[k] * scale[i] for k in range(3)) for i in range(len(corners))]
        for n, (a, b, c) in enumerate(split):
            shade = shades[n % len(shades)] if shades else color
            self.triangle(points[a], points[b], points[c], shade, centre)


def write(name, nodes):
    """nodes: list of (node name, mesh or None, translation, parent index or None)."""
    blob = bytearray()
    views, accessors, meshes, gltf_nodes = [], [], [], []

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    for node_name, mesh, translation, parent in nodes:
        node = {"name": node_name}
        if translation:
            node["translation"] = list(translation)
        if mesh is not None:
            count = len(mesh.positions)
            pos = add_view(b"".join(struct.pack("<3f", *p) for p in mesh.positions), 34962)
            nor = add_view(b"".join(struct.pack("<3f", *n) for n in mesh.normals), 34962)
            col = add_view(b"".join(struct.pack("<4f", *c) for c in mesh.colors), 34962)
            idx = add_view(b"".join(struct.pack("<H", i) for i in mesh.indices), 34963)
            lo = [min(p[k] for p in mesh.positions) for k in range(3)]
            hi = [max(p[k] for p in mesh.positions) for k in range(3)]
            first = len(accessors)
            accessors += [
                {"bufferView": pos, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                {"bufferView": nor, "componentType": 5126, "count": count, "type": "VEC3"},
                {"bufferView": col, "componentType": 5126, "count": count, "type": "VEC4"},
                {"bufferView": idx, "componentType": 5123, "count": len(mesh.indices), "type": "SCALAR"},
            ]
            meshes.append({"name": node_name, "primitives": [{
                "attributes": {"POSITION": first, "NORMAL": first + 1, "COLOR_0": first + 2},
                "indices": first + 3, "material": 0, "mode": 4}]})
            node["mesh"] = len(meshes) - 1
        gltf_nodes.append(node)
    for i, (_, _, _, parent) in enumerate(nodes):
        if parent is not None:
            gltf_nodes[parent].setdefault("children", []).append(i)
    document = {
        "asset": {"version": "2.0", "generator": "make_models.py"},
        "scene": 0,
        "scenes": [{"name": name, "nodes": [i for i, n in enumerate(nodes) if n[3] is None]}],
        "nodes": gltf_nodes,
        "meshes": meshes,
        "materials": [{"name": name, "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                             "metallicFactor": 0, "roughnessFactor": 1}}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
    }
    with open(os.path.join(ROOT, name + ".gltf"), "w", encoding="utf-8") as f:
        json.dump(document, f, separators=(",", ":"))
        f.write("\n")


WOOD = (0.55, 0.35, 0.18, 1.0)
WOOD_DARK = (0.38, 0.23, 0.11, 1.0)
METAL = (0.72, 0.64, 0.36, 1.0)
LEAF = (0.26, 0.52, 0.2, 1.0)
LEAF_DARK = (0.18, 0.4, 0.15, 1.0)
STONE = (0.52, 0.52, 0.5, 1.0)
STONE_DARK = (0.42, 0.42, 0.41, 1.0)
PLASTER = (0.82, 0.76, 0.64, 1.0)
PLASTER_TOP = (0.62, 0.56, 0.46, 1.0)
PLANK = (0.63, 0.45, 0.26, 1.0)
PLANK_DARK = (0.5, 0.34, 0.19, 1.0)
ROOF = (0.62, 0.2, 0.15, 1.0)
ROOF_DARK = (0.48, 0.14, 0.11, 1.0)
CLOTH = (0.32, 0.42, 0.66, 1.0)
LINEN = (0.9, 0.88, 0.82, 1.0)


def chest():
    # The lid turns about its back edge: the node sits on the hinge and its mesh reaches forward.
    w, d, h, lid = 1.0, 0.6, 0.45, 0.2
    base = Mesh()
    base.box((0, h / 2, 0), (w, h, d), WOOD)
    for x in (-0.35, 0.35):
        base.box((x, h / 2, 0), (0.08, h + 0.01, d + 0.02), METAL)
    top = Mesh()
    top.box((0, lid / 2, d / 2), (w + 0.02, lid, d + 0.02), WOOD_DARK)
    top.box((0, lid / 2, d + 0.015), (0.12, 0.12, 0.03), METAL)
    write("chest", [("Chest", None, None, None), ("Base", base, None, 0), ("Lid", top, (0, h, -d / 2), 0)])


def bush():
    m = Mesh()
    m.blob((0, 0.45, 0), (0.6, 0.45, 0.6), LEAF, 11, shades=[LEAF, LEAF_DARK, LEAF])
    m.blob((0.4, 0.35, 0.2), (0.4, 0.35, 0.4), LEAF_DARK, 12, shades=[LEAF_DARK, LEAF])
    m.blob((-0.35, 0.3, -0.2), (0.38, 0.3, 0.38), LEAF, 13, shades=[LEAF, LEAF_DARK])
    write("bush", [("Bush", m, None, None)])


def tree():
    m = Mesh()
    m.prism((0, 0, 0), 0.18, 1.2, 6, WOOD_DARK)
    m.prism((0, 1.0, 0), 1.1, 1.6, 7, LEAF_DARK, top_radius=0)
    m.prism((0, 1.9, 0), 0.8, 1.4, 7, LEAF, top_radius=0)
    write("tree", [("Tree", m, None, None)])


def rock():
    m = Mesh()
    m.blob((0, 0.35, 0), (0.8, 0.45, 0.65), STONE, 21, bumps=0.25, shades=[STONE, STONE_DARK, STONE])
    write("rock", [("Rock", m, None, None)])


def wall():
    # Two units long along x, standing on the ground, centred on its slot.
    m = Mesh()
    m.box((0, 1.25, 0), (2.0, 2.5, 0.2), PLASTER, top=PLASTER_TOP)
    m.box((0, 0.1, 0), (2.04, 0.2, 0.24), STONE_DARK)
    write("wall", [("Wall", m, None, None)])


def door():
    # A frame filling a wall slot and a leaf hinged on its left post.
    frame = Mesh()
    frame.box((-0.85, 1.25, 0), (0.3, 2.5, 0.2), PLASTER, top=PLASTER_TOP)
    frame.box((0.85, 1.25, 0), (0.3, 2.5, 0.2), PLASTER, top=PLASTER_TOP)
    frame.box((0, 2.3, 0), (1.4, 0.4, 0.2), PLASTER, top=PLASTER_TOP)
    leaf = Mesh()
    leaf.box((0.7, 1.05, 0), (1.38, 2.08, 0.08), WOOD)
    leaf.box((1.22, 1.0, 0.06), (0.08, 0.08, 0.06), METAL)
    write("door", [("Door", frame, None, None), ("Leaf", leaf, (-0.7, 0, 0), 0)])


def foundation():
    # One 2 x 2 cell of floor, planks along x.
    m = Mesh()
    for k in range(4):
        m.box((0, 0.1, -0.75 + 0.5 * k), (2.0, 0.2, 0.48), PLANK if k % 2 == 0 else PLANK_DARK)
    write("foundation", [("Foundation", m, None, None)])


def roof():
    # One room cell's piece: a slab with a rim, so that neighbouring pieces read as one roof.
    m = Mesh()
    m.box((0, 0.15, 0), (2.2, 0.3, 2.2), ROOF_DARK, top=ROOF)
    m.box((0, 0.34, 0), (1.4, 0.08, 1.4), ROOF)
    write("roof", [("Roof", m, None, None)])


def stone():
    m = Mesh()
    m.blob((0, 0.35, 0), (0.6, 0.4, 0.55), STONE_DARK, 31, bumps=0.3, shades=[STONE_DARK, STONE, STONE_DARK])
    m.blob((0.35, 0.2, 0.3), (0.3, 0.22, 0.28), STONE, 32, bumps=0.3)
    write("stone", [("Stone", m, None, None)])


def table():
    # Two cells along x, centred on its part.
    m = Mesh()
    m.box((0, 0.72, 0), (3.4, 0.1, 1.4), WOOD, top=PLANK)
    for x in (-1.55, 1.55):
        for z in (-0.55, 0.55):
            m.box((x, 0.34, z), (0.12, 0.68, 0.12), WOOD_DARK)
    write("table", [("Table", m, None, None)])


def bed():
    # Two cells along z, centred on its part.
    m = Mesh()
    m.box((0, 0.2, 0), (1.5, 0.4, 3.4), WOOD_DARK)
    m.box((0, 0.45, 0.2), (1.4, 0.14, 2.9), CLOTH)
    m.box((0, 0.5, -1.35), (1.0, 0.16, 0.5), LINEN)
    write("bed", [("Bed", m, None, None)])


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    for make in (chest, bush, tree, rock, wall, door, foundation, roof, stone, table, bed):
        make()
