#!/usr/bin/env python3
"""Draws the game's own sprites into content/atlases/<atlas>/<name>.png.

Every picture is computed here from gradients, discs, rings and bars, so the output is the same on
every run and the repository needs no painted art. The sprite path the game asks for is the atlas
folder, "/", and the file name without extension ("UI/_Pixel"). Run it again after changing a recipe.
"""

import math
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with components 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def vertical_gradient(top, bottom):
    def pixel(x, y, h):
        return mix(top, bottom, y / max(1, h - 1))
    return pixel


def background(top, bottom, accent, width=256, height=144, seed=1):
    """A dusk sky over a dune line, with a faint accent glow at the horizon."""
    def pixel(x, y):
        sky = mix(top, bottom, y / (height - 1))
        horizon = height * 0.62 + math.sin(x * 0.045 + seed) * 6 + math.sin(x * 0.13 + seed * 2) * 2
        glow = math.exp(-((y - horizon) ** 2) / 180.0) * 0.55
        colour = mix(sky, accent, glow)
        if y > horizon:
            depth = (y - horizon) / (height - horizon)
            colour = mix((40, 30, 38, 255), (18, 14, 22, 255), depth)
        return colour
    return width, height, pixel


def disc(size, inner, outer, ring=None):
    def pixel(x, y):
        c = (size - 1) / 2
        d = math.hypot(x - c, y - c) / c
        if d > 1.0:
            return (0, 0, 0, 0)
        colour = mix(inner, outer, d)
        if ring and d > 0.82:
            colour = ring
        edge = min(1.0, (1.0 - d) * size / 2)
        return colour[:3] + (colour[3] * edge,)
    return size, size, pixel


def bar(width, height, left, right, border=(20, 16, 24, 255)):
    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return border
        shade = 1.0 - 0.35 * (y / (height - 1))
        base = mix(left, right, x / (width - 1))
        return (base[0] * shade, base[1] * shade, base[2] * shade, base[3])
    return width, height, pixel


def rank(level, size=64):
    """A shield with one chevron per level."""
    metal = [(150, 110, 70, 255), (170, 170, 180, 255), (220, 180, 60, 255), (90, 200, 220, 255), (200, 90, 230, 255)]
    colour = metal[(level - 1) % len(metal)]

    def pixel(x, y):
        u = (x - size / 2) / (size / 2)
        v = y / size
        inside = abs(u) < 0.8 * (1.0 - max(0.0, v - 0.55) * 2.0) and v < 0.98
        if not inside:
            return (0, 0, 0, 0)
        for i in range(level):
            top = 0.18 + i * 0.14
            if abs(v - (top + abs(u) * 0.25)) < 0.035:
                return (250, 250, 240, 255)
        return mix(colour, (30, 24, 36, 255), v * 0.6)
    return size, size, pixel


def button(width, height, top, bottom):
    def pixel(x, y):
        r = height * 0.3
        cx = min(max(x, r), width - 1 - r)
        cy = min(max(y, r), height - 1 - r)
        if math.hypot(x - cx, y - cy) > r:
            return (0, 0, 0, 0)
        return mix(top, bottom, y / (height - 1))
    return width, height, pixel


def gear(size=64):
    def pixel(x, y):
        c = (size - 1) / 2
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy) / c
        teeth = 0.78 + 0.14 * (1 if math.cos(math.atan2(dy, dx) * 8) > 0 else 0)
        if d > teeth or d < 0.28:
            return (0, 0, 0, 0)
        return (210, 214, 222, 255)
    return size, size, pixel


def marker(size=48):
    def pixel(x, y):
        c = (size - 1) / 2
        d = math.hypot(x - c, y - c * 0.8) / (c * 0.7)
        tail = y > c * 0.8 and abs(x - c) < (size - y) * 0.45
        if d <= 1.0 or tail:
            return (230, 70, 60, 255) if d > 0.45 or tail else (250, 240, 230, 255)
        return (0, 0, 0, 0)
    return size, size, pixel


def pointer_arrow(size=48):
    """A chevron whose tip points up: the edge arrows turn it towards their target."""
    def pixel(x, y):
        c = (size - 1) / 2
        u, v = (x - c) / c, (c - y) / c  # v up
        outer = v <= 0.9 - abs(u) * 1.5 and v >= -0.6
        notch = v < -0.2 - abs(u) * 1.5
        if not outer or notch:
            return (0, 0, 0, 0)
        edge = v > 0.9 - abs(u) * 1.5 - 0.18 or v < -0.2 - abs(u) * 1.5 + 0.18
        return (255, 250, 235, 255) if edge else (250, 190, 60, 255)
    return size, size, pixel


def item_icon(shape, main, accent, size=64):
    """An item's picture: one silhouette per kind of goods, in the item's own colours."""
    def inside(u, v):
        # u right, v up, both in [-1, 1]
        if shape == "blade":  # a diagonal blade on a short grip
            along, across = (u + v) / 1.414, (v - u) / 1.414
            if -0.85 < along < -0.35 and abs(across) < 0.1:
                return accent
            if -0.35 <= along < 0.85 and abs(across) < 0.16 * (1.0 - max(0.0, along - 0.5) * 2.5):
                return main
        elif shape == "axe":
            along, across = (u + v) / 1.414, (v - u) / 1.414
            if abs(across) < 0.08 and -0.85 < along < 0.8:
                return accent
            if 0.2 < along < 0.75 and 0.0 < across < 0.55 - abs(along - 0.47) * 0.8:
                return main
        elif shape == "gun":  # a barrel over a grip; length by kind
            length = {"pistol": 0.35, "rifle": 0.85, "shotgun": 0.7}[main[4]]
            if -0.6 < u < length and 0.05 < v < 0.3:
                return main[:4]
            if -0.6 < u < -0.25 and -0.6 < v <= 0.05:
                return accent
        elif shape == "helmet":
            d = math.hypot(u, v + 0.2)
            if d < 0.75 and v > -0.2:
                return main
            if -0.35 < v <= -0.2 and abs(u) < 0.85:
                return accent
        elif shape == "vest":
            if abs(u) < 0.62 and -0.8 < v < 0.55 and not (abs(u) < 0.22 and v > 0.25):
                return accent if abs(u) < 0.05 or abs(u) > 0.56 else main
        elif shape == "torch":
            if abs(u) < 0.1 and -0.85 < v < 0.2:
                return accent
            if math.hypot(u, (v - 0.45) * 0.8) < 0.3:
                return main
        elif shape == "pickaxe":
            if abs(u) < 0.08 and -0.85 < v < 0.5:
                return accent
            if abs(v - 0.5 + u * u * 0.4) < 0.1 and abs(u) < 0.8:
                return main
        elif shape == "cross":  # a dressing or a kit: a pad with a cross
            if abs(u) < 0.7 and abs(v) < 0.55:
                return accent if (abs(u) < 0.14 and abs(v) < 0.42) or (abs(v) < 0.14 and abs(u) < 0.42) else main
        elif shape == "berries":
            for cx, cy in ((-0.3, -0.2), (0.3, -0.2), (0.0, 0.3)):
                if math.hypot(u - cx, v - cy) < 0.32:
                    return main
            if abs(u) < 0.05 and 0.55 < v < 0.85:
                return accent
        elif shape == "crate":
            if abs(u) < 0.75 and abs(v) < 0.65:
                return accent if abs(u) > 0.62 or abs(v) > 0.52 or abs(u - v) < 0.1 else main
        elif shape == "bundle":
            if abs(u) < 0.7 and abs(v) < 0.45:
                return accent if abs(u) < 0.1 else main
        elif shape == "log":
            if abs(v) < 0.35 and -0.7 < u < 0.55:
                return main
            if math.hypot((u - 0.55) / 0.25, v / 0.35) < 1.0:
                return accent
        elif shape == "rock":
            if math.hypot(u / 0.8, (v + 0.1) / 0.6) + 0.15 * math.sin(u * 7) < 1.0:
                return main if u + v < 0.3 else accent
        elif shape == "scrap":
            if (abs(u + 0.2) < 0.45 and abs(v - 0.15) < 0.3) or math.hypot(u - 0.35, v + 0.35) < 0.3:
                return main if (u * 5 + v * 3) % 1.0 < 0.7 else accent
        return None

    def pixel(x, y):
        u = (x - (size - 1) / 2) / (size / 2)
        v = ((size - 1) / 2 - y) / (size / 2)
        colour = inside(u, v)
        if colour is None:
            return (0, 0, 0, 0)
        shade = 1.0 - 0.25 * (1.0 - v) / 2
        return (colour[0] * shade, colour[1] * shade, colour[2] * shade, colour[3])
    return size, size, pixel


def cell(size, fill, border):
    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 3:
            return border
        return mix(fill, (fill[0] * 0.7, fill[1] * 0.7, fill[2] * 0.7, fill[3]), y / (size - 1))
    return size, size, pixel


def broken_mark(size):
    def pixel(x, y):
        u, v = x / (size - 1), y / (size - 1)
        if abs(u - v) < 0.05 or abs(u + v - 1.0) < 0.05:
            return (220, 50, 50, 200)
        return (0, 0, 0, 0)
    return size, size, pixel


STEEL, WOOD, LEATHER = (200, 206, 214, 255), (130, 88, 50, 255), (150, 100, 60, 255)
ITEM_ICONS = {
    "icon_knife": ("blade", STEEL, WOOD),
    "icon_axe": ("axe", STEEL, WOOD),
    "icon_pistol": ("gun", (90, 96, 110, 255, "pistol"), (60, 50, 40, 255)),
    "icon_rifle": ("gun", (80, 90, 70, 255, "rifle"), WOOD),
    "icon_shotgun": ("gun", (100, 80, 70, 255, "shotgun"), WOOD),
    "icon_leather_cap": ("helmet", LEATHER, (110, 70, 40, 255)),
    "icon_iron_helmet": ("helmet", STEEL, (120, 126, 136, 255)),
    "icon_leather_vest": ("vest", LEATHER, (90, 60, 35, 255)),
    "icon_plate_armor": ("vest", STEEL, (110, 116, 128, 255)),
    "icon_torch": ("torch", (255, 170, 40, 255), WOOD),
    "icon_pickaxe": ("pickaxe", STEEL, WOOD),
    "icon_bandage": ("cross", (240, 236, 222, 255), (200, 60, 60, 255)),
    "icon_medkit": ("cross", (210, 50, 50, 255), (250, 250, 250, 255)),
    "icon_berries": ("berries", (170, 40, 90, 255), (60, 140, 50, 255)),
    "icon_supply_crate": ("crate", (170, 130, 70, 255), (110, 80, 40, 255)),
    "icon_scrap_bundle": ("bundle", (140, 140, 150, 255), (150, 100, 60, 255)),
    "icon_wood": ("log", (140, 95, 55, 255), (200, 160, 110, 255)),
    "icon_stone": ("rock", (150, 150, 156, 255), (110, 110, 118, 255)),
    "icon_scrap": ("scrap", (160, 150, 140, 255), (110, 90, 70, 255)),
}


# --- the battle HUD ("Hud" atlas)

def vignette(size=128):
    """A red frame that fades inward."""
    def pixel(x, y):
        c = (size - 1) / 2
        d = max(abs(x - c), abs(y - c)) / c
        return (210, 24, 20, 255 * max(0.0, (d - 0.55) / 0.45) ** 1.6)
    return size, size, pixel


def ring(size, colour, width=0.14, fill=(0, 0, 0, 0)):
    def pixel(x, y):
        c = (size - 1) / 2
        d = math.hypot(x - c, y - c) / c
        if d > 1.0:
            return (0, 0, 0, 0)
        return colour if d > 1.0 - width else fill
    return size, size, pixel


def silhouette(shape, colour, size=48):
    """One worn part of the durability panel, drawn as a flat shape."""
    def inside(u, v):  # u, v in -1..1, v down
        if shape == "head":
            return math.hypot(u, v + 0.1) < 0.62
        if shape == "chest":
            return abs(u) < 0.7 - max(0.0, v - 0.3) * 0.3 and abs(v) < 0.8 and not (v < -0.5 and abs(u) < 0.22)
        if shape == "legs":
            return -0.9 < v < 0.9 and 0.08 < abs(u) < 0.5
        if shape == "boots":
            return 0.1 < v < 0.8 and (0.05 < u < 0.75 or -0.55 < u < -0.05) and not (v < 0.4 and abs(u) > 0.45)
        if shape == "steelarm":
            along, across = (u - v) / 1.414, (u + v) / 1.414
            return (abs(across) < 0.12 and -0.9 < along < 0.55) or (abs(along + 0.55) < 0.08 and abs(across) < 0.35)
        if shape == "firearm":
            return (-0.85 < u < 0.85 and -0.45 < v < -0.1) or (-0.75 < u < -0.4 and -0.1 <= v < 0.7)
        return False

    def pixel(x, y):
        u, v = (x - size / 2) / (size / 2), (y - size / 2) / (size / 2)
        return colour if inside(u, v) else (0, 0, 0, 0)
    return size, size, pixel


def skull(size=32):
    def pixel(x, y):
        c = (size - 1) / 2
        u, v = (x - c) / c, (y - c) / c
        eye = math.hypot(abs(u) - 0.35, v + 0.05) < 0.2
        head = math.hypot(u, v + 0.15) < 0.75 or (abs(u) < 0.4 and 0.3 < v < 0.85)
        return (0, 0, 0, 0) if eye or not head else (240, 236, 228, 255)
    return size, size, pixel


def button_mark(symbol, u, v):
    """Whether (u, v) in -1..1 lies on an action button's flat symbol."""
    if symbol == "attack":  # two crossed blades
        return min(abs(u - v), abs(u + v)) < 0.12 and abs(u) < 0.5
    if symbol == "use":  # an open hand as a palm and three fingers
        return math.hypot(u, v - 0.15) < 0.28 or (abs(v + 0.2) < 0.25 and any(abs(u - f) < 0.07 for f in (-0.18, 0, 0.18)))
    if symbol == "reload":  # a three-quarter ring with its arrow head
        d = math.hypot(u, v)
        return (abs(d - 0.38) < 0.08 and not (u > 0 and v < 0)) or (0 < u < 0.2 and -0.5 < v < -0.25 and u < v + 0.55)
    return False


def round_button(symbol, top, bottom, size=112):
    """A round action button with a flat white symbol ("none" for a plain one)."""
    def pixel(x, y):
        c = (size - 1) / 2
        u, v = (x - c) / c, (y - c) / c
        d = math.hypot(u, v)
        if d > 1.0:
            return (0, 0, 0, 0)
        if button_mark(symbol, u, v):
            return (250, 248, 240, 255)
        colour = mix(top, bottom, (v + 1) / 2)
        if d > 0.9:
            colour = (20, 16, 24, 220)
        return colour
    return size, size, pixel


def slot_frame(size=84):
    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 3:
            return (230, 226, 210, 230)
        return (20, 16, 24, 140)
    return size, size, pixel


def map_arrow(colour, size=32):
    def pixel(x, y):
        c = (size - 1) / 2
        u, v = (x - c) / c, (c - y) / c
        return colour if -0.6 < v < 0.9 - abs(u) * 1.6 and not (v < -0.2 and abs(u) < 0.2) else (0, 0, 0, 0)
    return size, size, pixel


def tombstone(size=32):
    def pixel(x, y):
        c = (size - 1) / 2
        u, v = (x - c) / c, (y - c) / c
        inside = (abs(u) < 0.5 and -0.2 < v < 0.8) or math.hypot(u, v + 0.2) < 0.5
        cross = (abs(u) < 0.08 and -0.5 < v < 0.3) or (abs(v + 0.15) < 0.08 and abs(u) < 0.28)
        return (0, 0, 0, 0) if not inside else (60, 56, 66, 255) if cross else (170, 170, 178, 255)
    return size, size, pixel


# --- the battle HUD's bars, the notices' underline and band

def rounded_inside(x, y, width, height, radius):
    """How far (0..1, anti-aliased) pixel (x, y) lies inside a rounded rectangle."""
    cx = min(max(x + 0.5, radius), width - radius)
    cy = min(max(y + 0.5, radius), height - radius)
    return max(0.0, min(1.0, radius - math.hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5))


def bar_frame(width, height, radius=7):
    """A dark recessed well with a light rim, behind the bar's fills."""
    def pixel(x, y):
        outer = rounded_inside(x, y, width, height, radius)
        if outer <= 0.0:
            return (0, 0, 0, 0)
        inner = rounded_inside(x - 2, y - 2, width - 4, height - 4, radius - 2)
        rim = mix((236, 230, 214, 235), (120, 112, 104, 235), y / (height - 1))
        well = mix((8, 6, 12, 215), (34, 30, 42, 215), y / (height - 1))
        colour = mix(rim, well, inner)
        return colour[:3] + (colour[3] * outer,)
    return width, height, pixel


def bar_gloss(width, height, radius=5):
    """A white fill, tinted by the bar's colours: a highlight along its top, shaded towards its foot."""
    def pixel(x, y):
        inside = rounded_inside(x, y, width, height, radius)
        if inside <= 0.0:
            return (0, 0, 0, 0)
        v = y / (height - 1)
        light = 1.0 - 0.4 * v + 0.25 * math.exp(-((v - 0.22) ** 2) / 0.01)
        grey = 255 * min(1.0, light)
        return (grey, grey, grey, 255 * inside)
    return width, height, pixel


def fading_line(width, height):
    """A white stroke that thins out towards both ends, under a notice."""
    def pixel(x, y):
        u = abs(x - (width - 1) / 2) / ((width - 1) / 2)
        return (255, 255, 255, 255 * max(0.0, 1.0 - u ** 3))
    return width, height, pixel


def fading_band(width, height, colour):
    """A translucent band behind a centred notice, fading out towards both ends."""
    def pixel(x, y):
        u = abs(x - (width - 1) / 2) / ((width - 1) / 2)
        v = abs(y - (height - 1) / 2) / ((height - 1) / 2)
        return colour[:3] + (colour[3] * max(0.0, 1.0 - u ** 4) * (1.0 - 0.35 * v * v),)
    return width, height, pixel


def hud_bar_sprites():
    return {
        "health_frame": bar_frame(306, 28),
        "health_fill": bar_gloss(300, 22),
        "progress_frame": bar_frame(124, 18, radius=5),
        "progress_fill": bar_gloss(120, 14, radius=4),
        "notice_underline": fading_line(360, 3),
        "notice_band": fading_band(350, 25, (10, 8, 16, 190)),
    }

# --- Action buttons: the plain backs, the icons drawn over them and the durability ring.
def button_icon(symbol, size, colour=(250, 248, 240, 255)):
    """An action button's symbol alone, on a transparent square, scaled up to fill it."""
    def pixel(x, y):
        c = (size - 1) / 2
        u, v = (x - c) / c * 0.6, (y - c) / c * 0.6
        return colour if button_mark(symbol, u, v) else (0, 0, 0, 0)
    return size, size, pixel


def plus_mark(size, colour):
    """A thin plus: an empty quick slot waiting for an item."""
    def pixel(x, y):
        c = (size - 1) / 2
        u, v = abs(x - c) / c, abs(y - c) / c
        return colour if (u < 0.08 and v < 0.6) or (v < 0.08 and u < 0.6) else (0, 0, 0, 0)
    return size, size, pixel


def action_button_sprites():
    return {
        "button_attack_back": round_button("none", (235, 90, 70, 230), (160, 40, 30, 230), size=150),
        "button_use_back": round_button("none", (90, 180, 235, 230), (30, 100, 170, 230), size=110),
        "attack_default_icon": button_icon("attack", 64),
        "use_default_icon": button_icon("use", 64),
        "button_durability_ring": ring(150, (120, 235, 120, 255), width=0.08),
        "quick_empty_icon": plus_mark(48, (230, 226, 210, 160)),
    }
# --- end of the action buttons.

# --- the stealth eye (Hud atlas): the indicator over the player, one picture per level

def eye(level, size=48):
    """The stealth indicator: an eye opening wider with each level."""
    def pixel(x, y):
        c = (size - 1) / 2
        u, v = (x - c) / c, (y - c) / c
        height = 0.15 + 0.14 * level
        inside = abs(v) < height * (1 - u * u)
        if not inside:
            return (0, 0, 0, 0)
        if math.hypot(u, v) < min(0.3, height * 0.8):
            return (20, 16, 24, 255)
        return mix((240, 240, 230, 255), (235, 64, 52, 255), (level - 1) / 4)
    return size, size, pixel


def stealth_sprites():
    return {"stealth_%d" % level: eye(level) for level in range(1, 6)}

# --- end of the stealth eye


# --- the minimap's icons of the location's objects (Hud atlas): chests, gatherable resources,
# bushes and decorations, all symmetric left to right, as the map may show them mirrored.
def minimap_location_sprites(size=24):
    def centred(x, y):
        c = (size - 1) / 2
        return (x - c) / c, (y - c) / c

    def chest(x, y):
        u, v = centred(x, y)
        if abs(u) > 0.85 or abs(v) > 0.7:
            return (0, 0, 0, 0)
        if abs(u) > 0.7 or abs(v) > 0.55 or abs(v + 0.15) < 0.08:
            return (70, 44, 20, 255)
        if abs(u) < 0.12 and -0.3 < v < 0.05:
            return (250, 220, 90, 255)
        return (200, 140, 50, 255)

    def resource(x, y):
        d = math.hypot(*centred(x, y))
        if d > 0.8:
            return (0, 0, 0, 0)
        return (40, 90, 40, 255) if d > 0.6 else (110, 170, 80, 255)

    def bush(x, y):
        # Three overlapping leafy lobes.
        u, v = centred(x, y)
        d = min(math.hypot(u - lu, v - lv) / r for lu, lv, r in ((0, -0.25, 0.45), (-0.35, 0.2, 0.42), (0.35, 0.2, 0.42)))
        if d > 1:
            return (0, 0, 0, 0)
        return (25, 70, 35, 255) if d > 0.75 else (60, 135, 60, 255)

    def decor(x, y):
        # A grey boulder, flat at its base.
        u, v = centred(x, y)
        edge = abs(u) + max(0.0, -v) * 0.6
        if v > 0.55 or edge > 0.8 or abs(u) > 0.8:
            return (0, 0, 0, 0)
        if v > 0.4 or edge > 0.65:
            return (70, 70, 76, 255)
        return (150, 150, 158, 255)
    return {"minimap_chest": (size, size, chest), "minimap_resource": (size, size, resource),
            "minimap_bush": (size, size, bush), "minimap_decor": (size, size, decor)}
# --- end of the minimap's location icons


WHOLE = (205, 210, 220, 230)
BROKEN = (235, 64, 52, 255)


SPRITES = {
    "UI": {
        "_Pixel": (1, 1, lambda x, y: (255, 255, 255, 255)),
        "loading_background": background((24, 18, 48, 255), (190, 90, 60, 255), (255, 200, 120, 255), seed=1),
        "lobby_background": background((16, 34, 60, 255), (70, 130, 150, 255), (160, 230, 210, 255), seed=3),
        "progress_back": bar(256, 16, (40, 36, 48, 255), (40, 36, 48, 255)),
        "progress_fill": bar(256, 16, (240, 150, 40, 255), (250, 220, 90, 255)),
        "button_arena": button(160, 56, (250, 170, 50, 255), (200, 90, 30, 255)),
        "button_plain": button(160, 56, (90, 100, 120, 255), (50, 56, 70, 255)),
        "icon_settings": gear(),
        "icon_coins": disc(48, (255, 230, 120, 255), (200, 140, 20, 255), ring=(150, 100, 10, 255)),
        "icon_battle_points": disc(48, (140, 220, 255, 255), (40, 90, 200, 255), ring=(20, 50, 130, 255)),
        "icon_energy": disc(48, (190, 255, 140, 255), (60, 170, 40, 255), ring=(30, 100, 20, 255)),
        **{"rank_r%d" % level: rank(level) for level in range(1, 6)},
        "pointer_arrow": pointer_arrow(),
        "inventory_cell": cell(96, (52, 58, 72, 255), (30, 32, 40, 255)),
        "inventory_cell_active": cell(96, (80, 96, 130, 255), (250, 200, 80, 255)),
        "inventory_cell_blocked": cell(96, (28, 30, 36, 255), (20, 20, 24, 255)),
        "inventory_cell_special": cell(96, (60, 80, 60, 255), (30, 40, 30, 255)),
        "inventory_cell_highlight": cell(96, (70, 110, 90, 255), (120, 230, 160, 255)),
        "inventory_broken": broken_mark(96),
    },
    "Items": {name: item_icon(*recipe) for name, recipe in ITEM_ICONS.items()},
    "Hud": {
        "bar_back": bar(128, 16, (24, 20, 30, 220), (24, 20, 30, 220)),
        "bar_fill": bar(128, 16, (255, 255, 255, 255), (255, 255, 255, 255), border=(255, 255, 255, 255)),
        "damage_vignette": vignette(),
        "joystick_base": ring(128, (255, 255, 255, 150), fill=(255, 255, 255, 40)),
        "joystick_knob": disc(64, (255, 255, 255, 230), (190, 196, 210, 230)),
        "minimap_frame": ring(160, (230, 226, 210, 255), width=0.05),
        "icon_alive": skull(),
        "icon_zone": ring(32, (90, 170, 255, 255), width=0.3),
        "button_attack": round_button("attack", (235, 90, 70, 230), (160, 40, 30, 230)),
        "button_use": round_button("use", (90, 180, 235, 230), (30, 100, 170, 230)),
        "button_reload": round_button("reload", (240, 190, 70, 230), (170, 110, 20, 230), size=80),
        "quick_slot": slot_frame(),
        **stealth_sprites(),
        **action_button_sprites(),
        "target_ring": ring(128, (250, 80, 60, 220), width=0.1),
        "minimap_player": map_arrow((90, 200, 255, 255)),
        "minimap_enemy": disc(20, (255, 120, 100, 255), (200, 40, 30, 255)),
        "minimap_corpse": disc(20, (150, 140, 130, 255), (90, 84, 78, 255)),
        "minimap_tombstone": tombstone(),
        **minimap_location_sprites(),
        **hud_bar_sprites(),
        **{"%s_%s" % (part, state): silhouette(shape, colour)
           for part, shape in (("head", "head"), ("chest", "chest"), ("legs", "legs"), ("boots", "boots"),
                               ("steelarm_weapon", "steelarm"), ("firearm_weapon", "firearm"))
           for state, colour in (("normal", WHOLE), ("broken", BROKEN))},
    },
    "Store": {
        "coins_pack_small": disc(64, (255, 235, 140, 255), (210, 150, 30, 255), ring=(160, 110, 20, 255)),
        "coins_pack_big": disc(96, (255, 240, 160, 255), (220, 150, 20, 255), ring=(170, 110, 10, 255)),
        "energy_pack": disc(64, (200, 255, 160, 255), (70, 180, 50, 255), ring=(40, 110, 30, 255)),
    },
    "GlobalMap": {
        "location_background": background((30, 20, 20, 255), (150, 70, 40, 255), (250, 170, 90, 255), seed=5),
        "location_vorx_0": background((60, 80, 40, 255), (170, 150, 90, 255), (230, 220, 150, 255), 128, 128, seed=7),
        "marker": marker(),
    },
}


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "atlases"
    for atlas, sprites in SPRITES.items():
        for name, (width, height, pixel) in sprites.items():
            write_png(root / atlas / (name + ".png"), width, height, pixel)
    print("sprites written under", root)


if __name__ == "__main__":
    main(sys.argv)
