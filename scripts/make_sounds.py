#!/usr/bin/env python3
"""Writes the game's own sound clips into content/audio/ (16-bit mono PCM WAV).

Every clip is synthesised here from sine, square and noise voices with envelopes, so the output is
the same on every run and the repository needs no recorded audio. Run it again after changing a
recipe; the file name is the sound id the audio table uses.
"""

import math
import struct
import sys
import wave
from pathlib import Path

EFFECT_RATE = 22050
# Music and ambience are longer; a lower rate keeps each file under 100 KB.
LOOP_RATE = 11025


class Noise:
    """xorshift32, so that noise does not depend on the Python version."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483647.5 - 1.0


def envelope(t, duration, attack, release):
    """Rises over attack, falls to silence exactly at the end over release."""
    level = 1.0
    if attack > 0 and t < attack:
        level = t / attack
    if release > 0 and t > duration - release:
        level = min(level, max(0.0, (duration - t) / release))
    return level


def tone(rate, duration, f0, f1=None, shape="sine", volume=0.8, attack=0.005, release=0.05, seed=1, smooth=0.0):
    """One voice; f0 glides to f1. smooth (0..1) is a one-pole low-pass for noise."""
    f1 = f0 if f1 is None else f1
    frames = int(round(duration * rate))
    noise = Noise(seed)
    phase = 0.0
    low = 0.0
    out = []
    for i in range(frames):
        t = i / rate
        progress = i / (frames - 1) if frames > 1 else 0.0
        frequency = f0 + (f1 - f0) * progress
        if shape == "sine":
            v = math.sin(2 * math.pi * phase)
        elif shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif shape == "triangle":
            v = 1.0 - 4.0 * abs(phase - 0.5)
        else:
            v = noise.next()
        if smooth > 0:
            low += (v - low) * (1.0 - smooth)
            v = low
        phase = (phase + frequency / rate) % 1.0
        level = 0.0 if i == frames - 1 else envelope(t, duration, attack, release)
        out.append(v * level * volume)
    return out


def mix(*voices):
    length = max(len(v) for v in voices)
    return [sum(v[i] for v in voices if i < len(v)) for i in range(length)]


def join(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def silence(rate, duration):
    return [0.0] * int(round(duration * rate))


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


def music_loop(rate, bass_line, melody, step, volume):
    """Bass and melody in equal steps; every note ends silent, so the loop joins without a click."""
    bass = join(*(tone(rate, step, note(n), shape="triangle", volume=volume, attack=0.01, release=0.08)
                  for n in bass_line))
    lead = join(*(tone(rate, step, note(n), shape="square", volume=volume * 0.35, attack=0.005, release=0.1)
                  if n else silence(rate, step) for n in melody))
    return mix(bass, lead)


def clips():
    r = EFFECT_RATE
    yield "sounds_interface_main_click", r, tone(r, 0.04, 1400, 900, "square", 0.35, 0.001, 0.03)
    yield "sounds_interfce_dialog_window", r, join(
        tone(r, 0.08, note(72), shape="sine", volume=0.5, release=0.04),
        tone(r, 0.14, note(79), shape="sine", volume=0.5, release=0.1))
    yield "sounds_interfce_drag", r, tone(r, 0.06, 400, 900, "triangle", 0.5, 0.005, 0.03)
    yield "sounds_interfce_drop", r, mix(
        tone(r, 0.09, 700, 250, "triangle", 0.5, 0.002, 0.05),
        tone(r, 0.05, 0, shape="noise", volume=0.15, release=0.04, seed=3, smooth=0.6))
    yield "sounds_other_take_loot", r, join(
        tone(r, 0.06, note(76), shape="square", volume=0.25, release=0.03),
        tone(r, 0.06, note(81), shape="square", volume=0.25, release=0.03),
        tone(r, 0.12, note(88), shape="square", volume=0.25, release=0.09))
    yield "sounds_builder_open_plan", r, tone(r, 0.15, 300, 600, "sine", 0.4, 0.02, 0.08)
    yield "sounds_builder_door_open", r, mix(
        tone(r, 0.35, 0, shape="noise", volume=0.35, attack=0.02, release=0.2, seed=11, smooth=0.85),
        tone(r, 0.35, 90, 140, "sine", 0.3, 0.02, 0.2))
    yield "sounds_builder_door_close", r, mix(
        tone(r, 0.25, 0, shape="noise", volume=0.45, attack=0.002, release=0.2, seed=12, smooth=0.8),
        tone(r, 0.25, 120, 60, "sine", 0.45, 0.002, 0.2))
    yield "sounds_battle_hit", r, mix(
        tone(r, 0.12, 0, shape="noise", volume=0.5, attack=0.001, release=0.1, seed=21, smooth=0.5),
        tone(r, 0.12, 160, 70, "sine", 0.5, 0.001, 0.1))
    yield "sounds_battle_shot", r, mix(
        tone(r, 0.2, 0, shape="noise", volume=0.6, attack=0.001, release=0.18, seed=22, smooth=0.3),
        tone(r, 0.1, 220, 50, "sine", 0.5, 0.001, 0.08))
    yield "sounds_battle_step", r, tone(r, 0.05, 0, shape="noise", volume=0.8, attack=0.002, release=0.04,
                                        seed=23, smooth=0.9)
    yield "sounds_battle_death", r, mix(
        tone(r, 0.7, 440, 110, "triangle", 0.45, 0.01, 0.4),
        tone(r, 0.7, 0, shape="noise", volume=0.1, attack=0.01, release=0.5, seed=24, smooth=0.9))
    yield "sounds_battle_pickup", r, join(
        tone(r, 0.05, note(84), shape="sine", volume=0.45, release=0.02),
        tone(r, 0.1, note(91), shape="sine", volume=0.45, release=0.08))

    # --- blows landing (the weapon models' hit sounds) ---
    # A blade's cut: a short bright hiss over a soft thud.
    yield "sounds_battle_impact_blade", r, mix(
        tone(r, 0.09, 0, shape="noise", volume=0.45, attack=0.001, release=0.07, seed=41, smooth=0.15),
        tone(r, 0.09, 140, 90, "sine", 0.35, 0.001, 0.07))
    # A bullet's hit: a dull low knock.
    yield "sounds_battle_impact_bullet", r, mix(
        tone(r, 0.1, 0, shape="noise", volume=0.5, attack=0.001, release=0.08, seed=42, smooth=0.75),
        tone(r, 0.1, 110, 45, "sine", 0.55, 0.001, 0.08))
    # A limb cut off at death: a long tearing hiss falling into a heavy thud.
    yield "sounds_battle_cut", r, mix(
        tone(r, 0.3, 0, shape="noise", volume=0.5, attack=0.002, release=0.22, seed=43, smooth=0.35),
        tone(r, 0.3, 260, 60, "sine", 0.45, 0.002, 0.2))
    # --- end of blows landing ---

    m = LOOP_RATE
    # Four bars of eighth notes at 120 beats a minute: 4 s that loop.
    yield "sounds_music_lobby_loop", m, music_loop(
        m, [45] * 4 + [41] * 4 + [48] * 4 + [43] * 4,
        [69, 0, 72, 76, 0, 74, 72, 0, 67, 0, 72, 71, 0, 67, 69, 0], 0.25, 0.45)
    yield "sounds_music_battle_loop", m, music_loop(
        m, [40, 40, 52, 40, 43, 43, 55, 43, 38, 38, 50, 38, 45, 45, 47, 47],
        [64, 67, 0, 64, 62, 0, 59, 62, 64, 0, 67, 69, 71, 0, 69, 67], 0.25, 0.5)
    yield "sounds_ambient_wind", m, tone(m, 3.0, 0, shape="noise", volume=1.0, attack=0.8, release=0.8,
                                         seed=31, smooth=0.95)


def write(path, rate, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(data)


def main():
    folder = Path(__file__).resolve().parent.parent / "content" / "audio"
    folder.mkdir(parents=True, exist_ok=True)
    for name, rate, samples in clips():
        path = folder / (name + ".wav")
        write(path, rate, samples)
        size = path.stat().st_size
        if size > 100 * 1024:
            sys.exit(f"{path.name} is {size} bytes, over the 100 KB budget")
        print(f"{path.name}: {len(samples) / rate:.2f} s, {size} bytes")


if __name__ == "__main__":
    main()
