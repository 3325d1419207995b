#!/usr/bin/env python3
"""Writes the characters' models and clips under content/models/ as glTF 2.0 files.

content/models/character.gltf holds one skeleton (17 bones, all at rest with no rotation), one
skinned mesh per body part and every clip. A part is named "<group>_<item>": the groups are head,
chest, legs and boots, and "<group>_empty" is the look of an empty equip cell (bare head, shirt,
trousers, bare feet); the other items are the content's helmets and armour, and leather trousers
and boots for the items to come. Each box of a part follows one
bone with its full weight, so the parts can be merged into one body in any combination. Clips are
named "idle", "walk", "run", "attack_<kind>" and "reload_<kind>" for each weapon animation kind the
content uses, "hit", and the deaths the content's death views trigger ("die_back", "die_front",
"die_side"); idle, walk and run loop, the others play once (extras "loop": false).

content/models/weapon_<key>.gltf is each weapon model, held at its "Grip" node's origin (the hand)
with the blade or barrel along +Z; two-handed weapons have "LeftHand0TargetIK" (and rifles
"LeftHand1TargetIK") where the off hand goes; blades have "TrailBase" and "TrailTip", the two points
their trail follows. The melee attack clips carry their trail events in their extras ("events":
"WeaponTrailsOn" as the swing starts, "WeaponTrailsOff" with the fade time in "float" after it).

Flat-shaded, vertex-coloured, buffers inside the files as data URIs; glTF is right-handed with +Y up
and the character facing +Z. Run from anywhere: python3 scripts/make_character_models.py
"""
import base64
import json
import math
import os
import struct
import sys

sys.dont_write_bytecode = True  # importing the world's script must leave no cache in scripts/
from make_models import Mesh  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "models")

# name, parent, local offset from the parent at rest
BONES = [
    ("Hips", None, (0.0, 0.95, 0.0)),
    ("Spine", "Hips", (0.0, 0.12, 0.0)),
    ("Chest", "Spine", (0.0, 0.2, 0.0)),
    ("Neck", "Chest", (0.0, 0.22, 0.0)),
    ("Head", "Neck", (0.0, 0.08, 0.0)),
    ("UpperArm_L", "Chest", (0.22, 0.18, 0.0)),
    ("LowerArm_L", "UpperArm_L", (0.0, -0.28, 0.0)),
    ("Hand_L", "LowerArm_L", (0.0, -0.26, 0.0)),
    ("UpperArm_R", "Chest", (-0.22, 0.18, 0.0)),
    ("LowerArm_R", "UpperArm_R", (0.0, -0.28, 0.0)),
    ("Hand_R", "LowerArm_R", (0.0, -0.26, 0.0)),
    ("UpperLeg_L", "Hips", (0.1, -0.04, 0.0)),
    ("LowerLeg_L", "UpperLeg_L", (0.0, -0.42, 0.0)),
    ("Foot_L", "LowerLeg_L", (0.0, -0.42, 0.0)),
    ("UpperLeg_R", "Hips", (-0.1, -0.04, 0.0)),
    ("LowerLeg_R", "UpperLeg_R", (0.0, -0.42, 0.0)),
    ("Foot_R", "LowerLeg_R", (0.0, -0.42, 0.0)),
]
BONE_INDEX = {name: i for i, (name, _, _) in enumerate(BONES)}


def bone_world(name):
    x = y = z = 0.0
    while name is not None:
        _, parent, (dx, dy, dz) = BONES[BONE_INDEX[name]]
        x, y, z = x + dx, y + dy, z + dz
        name = parent
    return (x, y, z)


class Part:
    """Boxes, each following one bone."""

    def __init__(self):
        self.mesh = Mesh()
        self.joints = []

    def box(self, bone, offset, size, color):
        """A box centred at offset from the bone's rest position."""
        bx, by, bz = bone_world(bone)
        before = len(self.mesh.positions)
        self.mesh.box((bx + offset[0], by + offset[1], bz + offset[2]), size, color)
        self.joints += [BONE_INDEX[bone]] * (len(self.mesh.positions) - before)


SKIN = (0.93, 0.76, 0.6, 1.0)
HAIR = (0.3, 0.2, 0.12, 1.0)
SHIRT = (0.76, 0.72, 0.62, 1.0)
TROUSERS = (0.3, 0.34, 0.42, 1.0)
LEATHER = (0.5, 0.32, 0.18, 1.0)
LEATHER_DARK = (0.36, 0.22, 0.12, 1.0)
IRON = (0.62, 0.64, 0.68, 1.0)
IRON_DARK = (0.42, 0.44, 0.48, 1.0)
WOOD = (0.55, 0.35, 0.18, 1.0)
STEEL = (0.78, 0.8, 0.84, 1.0)
BLACK = (0.16, 0.16, 0.18, 1.0)


def arms(part, sleeve):
    for side in ("L", "R"):
        part.box("UpperArm_" + side, (0, -0.14, 0), (0.12, 0.3, 0.12), sleeve)
        part.box("LowerArm_" + side, (0, -0.13, 0), (0.1, 0.28, 0.1), SKIN)
        part.box("Hand_" + side, (0, -0.05, 0), (0.09, 0.1, 0.09), SKIN)


def torso(part, color, trim=None):
    part.box("Spine", (0, 0.08, 0), (0.34, 0.2, 0.2), color)
    part.box("Chest", (0, 0.1, 0), (0.42, 0.26, 0.24), color)
    part.box("Neck", (0, 0.02, 0), (0.1, 0.08, 0.1), SKIN)
    if trim:
        part.box("Chest", (0, 0.1, 0.125), (0.3, 0.18, 0.02), trim)


def head_parts():
    bare = Part()
    bare.box("Head", (0, 0.13, 0), (0.24, 0.26, 0.24), SKIN)
    bare.box("Head", (0, 0.25, -0.02), (0.26, 0.06, 0.26), HAIR)
    bare.box("Head", (0, 0.15, 0.125), (0.16, 0.03, 0.02), BLACK)  # eyes
    cap = Part()
    cap.box("Head", (0, 0.13, 0), (0.24, 0.26, 0.24), SKIN)
    cap.box("Head", (0, 0.24, 0), (0.27, 0.09, 0.27), LEATHER)
    cap.box("Head", (0, 0.2, 0.15), (0.22, 0.02, 0.08), LEATHER_DARK)
    cap.box("Head", (0, 0.15, 0.125), (0.16, 0.03, 0.02), BLACK)
    helmet = Part()
    helmet.box("Head", (0, 0.13, 0), (0.24, 0.26, 0.24), SKIN)
    helmet.box("Head", (0, 0.2, 0), (0.3, 0.2, 0.3), IRON)
    helmet.box("Head", (0, 0.31, 0), (0.08, 0.06, 0.28), IRON_DARK)
    helmet.box("Head", (0, 0.13, 0.15), (0.04, 0.12, 0.02), IRON_DARK)
    return {"empty": bare, "leather_cap": cap, "iron_helmet": helmet}


def chest_parts():
    shirt = Part()
    torso(shirt, SHIRT)
    arms(shirt, SHIRT)
    vest = Part()
    torso(vest, LEATHER, LEATHER_DARK)
    arms(vest, SHIRT)
    plate = Part()
    torso(plate, IRON, IRON_DARK)
    for side in ("L", "R"):
        plate.box("UpperArm_" + side, (0, -0.02, 0), (0.18, 0.1, 0.18), IRON_DARK)
    arms(plate, IRON)
    return {"empty": shirt, "leather_vest": vest, "plate_armor": plate}


def leg_parts():
    def legs(color, belt):
        part = Part()
        part.box("Hips", (0, 0.0, 0), (0.34, 0.14, 0.2), color)
        part.box("Hips", (0, 0.07, 0), (0.36, 0.04, 0.22), belt)
        for side in ("L", "R"):
            part.box("UpperLeg_" + side, (0, -0.21, 0), (0.14, 0.42, 0.14), color)
            part.box("LowerLeg_" + side, (0, -0.17, 0), (0.12, 0.34, 0.12), color)
        return part
    return {"empty": legs(TROUSERS, LEATHER_DARK), "leather_pants": legs(LEATHER, BLACK)}


def boot_parts():
    def feet(color, height):
        part = Part()
        for side in ("L", "R"):
            part.box("Foot_" + side, (0, -0.03, 0.04), (0.12, 0.06, 0.22), color)
            part.box("LowerLeg_" + side, (0, -0.42 + height / 2, 0), (0.13, height, 0.13), color)
        return part
    return {"empty": feet(SKIN, 0.02), "leather_boots": feet(LEATHER_DARK, 0.16)}


def axis_angle(axis, degrees):
    s = math.sin(math.radians(degrees) / 2)
    return [axis[0] * s, axis[1] * s, axis[2] * s, math.cos(math.radians(degrees) / 2)]


X, Y, Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)


def swing(length, amplitude, phase=0.0, base=0.0, keys=8, axis=X):
    """A rotation that swings about an axis once per clip length."""
    return [(length * k / keys, axis_angle(axis, base + amplitude * math.sin(2 * math.pi * k / keys + phase)))
            for k in range(keys + 1)]


def hold(length, degrees, axis=X):
    return [(0.0, axis_angle(axis, degrees)), (length, axis_angle(axis, degrees))]


def strike(length, wind, hit, axis=X, rest=0.0):
    """Wind up, strike through, come back."""
    return [(0.0, axis_angle(axis, rest)), (length * 0.35, axis_angle(axis, wind)),
            (length * 0.55, axis_angle(axis, hit)), (length, axis_angle(axis, rest))]


def fall(axis, degrees, lands):
    """Toppling over about the hips onto the ground, arms flung up, then lying still."""
    return {"rotation": {"Hips": [(0.0, axis_angle(axis, 0)), (0.5, axis_angle(axis, degrees * 2 / 3)),
                                  (1.0, axis_angle(axis, degrees)), (2.0, axis_angle(axis, degrees))],
                         "UpperArm_L": hold(2.0, -150), "UpperArm_R": hold(2.0, -150)},
            "translation": {"Hips": [(0.0, [0, 0.95, 0]), (1.0, list(lands)), (2.0, list(lands))]}}


def locomotion(length, legs, arms, lean):
    return {
        "rotation": {
            "UpperLeg_L": swing(length, legs), "UpperLeg_R": swing(length, legs, math.pi),
            "LowerLeg_L": swing(length, legs * 0.6, -math.pi / 2, legs * 0.6),
            "LowerLeg_R": swing(length, legs * 0.6, math.pi / 2, legs * 0.6),
            "UpperArm_L": swing(length, arms, math.pi), "UpperArm_R": swing(length, arms),
            "Spine": hold(length, lean),
        },
        "translation": {"Hips": [(length * k / 8, [0, 0.95 + 0.03 * abs(math.sin(math.pi * k / 4)), 0])
                                 for k in range(9)]},
    }


def aim(length, two_handed):
    """Both arms raised forward, as a gun is held."""
    rotation = {"UpperArm_R": hold(length, -80), "LowerArm_R": hold(length, -10)}
    if two_handed:
        rotation.update({"UpperArm_L": hold(length, -70, X), "LowerArm_L": hold(length, -30)})
    return rotation


LOOPING = ("idle", "walk", "run")


def trail(length, on, off, fade):
    """The blade's trail over the strike: on as the swing leaves the wind-up, faded as it comes back."""
    return [{"time": round(length * on, 4), "function": "WeaponTrailsOn"},
            {"time": round(length * off, 4), "function": "WeaponTrailsOff", "float": fade}]


# The animation events of the clips, by clip.
EVENTS = {"attack_melee_light": trail(0.5, 0.3, 0.7, 0.12), "attack_melee_heavy": trail(0.9, 0.3, 0.7, 0.2)}


def clips():
    result = {
        "idle": {"rotation": {"Spine": swing(2.0, 2.0), "UpperArm_L": hold(2.0, 4, Z),
                              "UpperArm_R": hold(2.0, -4, Z)}},
        "walk": locomotion(1.0, 25, 20, 4),
        "run": locomotion(0.6, 45, 40, 12),
        "hit": {"rotation": {"Spine": strike(0.4, -20, -25, X), "Head": strike(0.4, -10, -15, X)}},
        "die_back": fall(X, -90, (0, 0.15, -0.6)),
        "die_front": fall(X, 90, (0, 0.15, 0.6)),
        "die_side": fall(Z, 90, (-0.6, 0.15, 0)),
        "attack_fists": {"rotation": {"UpperArm_R": strike(0.5, 20, -85), "Spine": strike(0.5, -10, 15, Y)}},
        "attack_melee_light": {"rotation": {"UpperArm_R": strike(0.5, 30, -90), "LowerArm_R": strike(0.5, -40, 0)}},
        "attack_melee_heavy": {"rotation": {"UpperArm_R": strike(0.9, -160, -30), "UpperArm_L": strike(0.9, -150, -30),
                                            "Spine": strike(0.9, -15, 20)}},
    }
    for kind, two in (("pistol", False), ("rifle", True), ("shotgun", True)):
        rotation = aim(0.4, two)
        rotation["UpperArm_R"] = strike(0.4, -80, -92, X, -80)  # the recoil
        result["attack_" + kind] = {"rotation": rotation}
        # One second long: played at the attack speed over the recharging time, it lasts the reload.
        reload = aim(1.0, two)
        reload["LowerArm_L"] = strike(1.0, -90, -60, X, -30 if two else 0)
        reload["UpperArm_R"] = strike(1.0, -50, -60, X, -80)
        result["reload_" + kind] = {"rotation": reload}
    return result


class Writer:
    def __init__(self):
        self.blob = bytearray()
        self.views, self.accessors = [], []

    def view(self, data, target=None):
        while len(self.blob) % 4:
            self.blob.append(0)
        v = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.views.append(v)
        self.blob.extend(data)
        return len(self.views) - 1

    def accessor(self, data, component, count, kind, target=None, **extra):
        self.accessors.append(dict({"bufferView": self.view(data, target), "componentType": component,
                                    "count": count, "type": kind}, **extra))
        return len(self.accessors) - 1

    def floats(self, values, kind, width, **extra):
        flat = [v for value in values for v in (value if isinstance(value, (list, tuple)) else [value])]
        return self.accessor(struct.pack("<%df" % len(flat), *flat), 5126, len(values), kind, **extra)

    def mesh(self, name, mesh, joints=None):
        count = len(mesh.positions)
        lo = [min(p[k] for p in mesh.positions) for k in range(3)]
        hi = [max(p[k] for p in mesh.positions) for k in range(3)]
        attributes = {"POSITION": self.floats(mesh.positions, "VEC3", 3, min=lo, max=hi),
                      "NORMAL": self.floats(mesh.normals, "VEC3", 3),
                      "COLOR_0": self.floats(mesh.colors, "VEC4", 4)}
        if joints is not None:
            attributes["JOINTS_0"] = self.accessor(b"".join(struct.pack("<4H", j, 0, 0, 0) for j in joints),
                                                   5123, count, "VEC4", 34962)
            attributes["WEIGHTS_0"] = self.floats([(1.0, 0.0, 0.0, 0.0)] * count, "VEC4", 4)
        indices = self.accessor(b"".join(struct.pack("<H", i) for i in mesh.indices), 5123, len(mesh.indices),
                                "SCALAR", 34963)
        return {"name": name, "primitives": [{"attributes": attributes, "indices": indices, "material": 0, "mode": 4}]}

    def document(self, name, nodes, scene_nodes, meshes, skins=None, animations=None):
        document = {
            "asset": {"version": "2.0", "generator": "make_character_models.py"},
            "scene": 0,
            "scenes": [{"name": name, "nodes": scene_nodes}],
            "nodes": nodes,
            "meshes": meshes,
            "materials": [{"name": name, "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                                 "metallicFactor": 0, "roughnessFactor": 1}}],
            "accessors": self.accessors,
            "bufferViews": self.views,
            "buffers": [{"byteLength": len(self.blob),
                         "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(self.blob)).decode()}],
        }
        if skins:
            document["skins"] = skins
        if animations:
            document["animations"] = animations
        with open(os.path.join(ROOT, name + ".gltf"), "w", encoding="utf-8") as f:
            json.dump(document, f, separators=(",", ":"))
            f.write("\n")


def character():
    w = Writer()
    nodes = [{"name": name, "translation": list(offset)} for name, _, offset in BONES]
    for i, (_, parent, _) in enumerate(BONES):
        if parent is not None:
            nodes[BONE_INDEX[parent]].setdefault("children", []).append(i)
    # Bones carry no rotation at rest: each inverse bind matrix only undoes the bone's place.
    inverse = []
    for name, _, _ in BONES:
        x, y, z = bone_world(name)
        inverse.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1])
    skin = {"name": "Body", "joints": list(range(len(BONES))), "skeleton": 0,
            "inverseBindMatrices": w.floats(inverse, "MAT4", 16)}
    meshes = []
    root = {"name": "Character", "children": [BONE_INDEX["Hips"]]}
    for group, parts in (("head", head_parts()), ("chest", chest_parts()), ("legs", leg_parts()),
                         ("boots", boot_parts())):
        for item, part in parts.items():
            meshes.append(w.mesh(group + "_" + item, part.mesh, part.joints))
            nodes.append({"name": group + "_" + item, "mesh": len(meshes) - 1, "skin": 0})
            root["children"].append(len(nodes) - 1)
    nodes.append(root)
    animations = []
    for name, channels in clips().items():
        samplers, targets = [], []
        for path, bones in channels.items():
            for bone, keys in bones.items():
                times = w.floats([t for t, _ in keys], "SCALAR", 1, min=[keys[0][0]], max=[keys[-1][0]])
                values = w.floats([v for _, v in keys], "VEC4" if path == "rotation" else "VEC3", 4)
                samplers.append({"input": times, "output": values, "interpolation": "LINEAR"})
                targets.append({"sampler": len(samplers) - 1, "target": {"node": BONE_INDEX[bone], "path": path}})
        animation = {"name": name, "samplers": samplers, "channels": targets}
        if name not in LOOPING:
            animation["extras"] = {"loop": False}
        if name in EVENTS:
            animation.setdefault("extras", {})["events"] = EVENTS[name]
        animations.append(animation)
    w.document("character", nodes, [len(nodes) - 1], meshes, [skin], animations)


def weapons():
    def blade(length, width, grip, color):
        m = Mesh()
        m.box((0, 0, 0.0), (0.04, 0.04, grip), WOOD)
        m.box((0, 0, grip / 2 + length / 2), (0.02, width, length), color)
        return m

    knife = blade(0.22, 0.04, 0.12, STEEL)
    axe = Mesh()
    axe.box((0, 0, 0.25), (0.05, 0.05, 0.7), WOOD)
    axe.box((0, 0.08, 0.55), (0.03, 0.2, 0.14), STEEL)
    pistol = Mesh()
    pistol.box((0, 0.0, 0.0), (0.05, 0.12, 0.06), BLACK)
    pistol.box((0, 0.07, 0.08), (0.05, 0.06, 0.24), IRON_DARK)

    def long_gun(length, barrel):
        m = Mesh()
        m.box((0, 0.0, -0.12), (0.06, 0.1, 0.3), WOOD)
        m.box((0, 0.04, 0.2), (0.06, 0.07, 0.34), BLACK)
        m.box((0, 0.05, 0.37 + length / 2), (barrel, barrel, length), IRON_DARK)
        return m

    models = {"knife": (knife, []), "axe": (axe, []), "pistol": (pistol, []),
              "rifle": (long_gun(0.5, 0.03), [(0, 0.02, 0.34), (0, 0.02, 0.5)]),
              "shotgun": (long_gun(0.42, 0.05), [(0, 0.02, 0.36)])}
    # Where a blade's trail runs: from near the hilt to the tip, or along an axe's head.
    trails = {"knife": ((0, 0, 0.08), (0, 0, 0.28)), "axe": ((0, 0, 0.35), (0, 0.12, 0.6))}
    for key, (mesh, targets) in models.items():
        w = Writer()
        nodes = [{"name": "Grip", "mesh": 0, "children": []}]
        points = [("LeftHand%dTargetIK" % i, at) for i, at in enumerate(targets)]
        if key in trails:
            points += [("TrailBase", trails[key][0]), ("TrailTip", trails[key][1])]
        for name, at in points:
            nodes.append({"name": name, "translation": list(at)})
            nodes[0]["children"].append(len(nodes) - 1)
        if not nodes[0]["children"]:
            del nodes[0]["children"]
        w.document("weapon_" + key, nodes, [0], [w.mesh(key, mesh)])


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    character()
    weapons()
