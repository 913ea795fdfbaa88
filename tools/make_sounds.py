#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/Resources/Sounds/ (mono, 16-bit, 22.05 kHz WAV).

Standard library only, no randomness left unseeded: running it again writes the same bytes.
    python3 tools/make_sounds.py [output folder]
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
TAU = 2.0 * math.pi


def envelope(t, duration, attack, release):
    """Linear attack, then hold, then an exponential-looking release to silence at the end."""
    if t < attack:
        return t / attack
    left = duration - t
    if left < release:
        return max(left / release, 0.0) ** 2
    return 1.0


def tone(duration, pitch, shape=math.sin, attack=0.005, release=0.05, gain=1.0):
    """A tone whose frequency follows pitch(t); phase is accumulated so sweeps stay smooth."""
    out, phase = [], 0.0
    for i in range(int(duration * RATE)):
        t = i / RATE
        phase += TAU * pitch(t) / RATE
        out.append(gain * shape(phase) * envelope(t, duration, attack, release))
    return out


def soft_square(phase):
    """A square wave with its edges rounded: brighter than a sine, gentler than a square."""
    return math.tanh(3.0 * math.sin(phase))


def mix(*parts):
    """Adds (offset seconds, samples) parts into one track."""
    length = max(int(offset * RATE) + len(samples) for offset, samples in parts)
    out = [0.0] * length
    for offset, samples in parts:
        start = int(offset * RATE)
        for i, s in enumerate(samples):
            out[start + i] += s
    return out


def voice(duration, pitch, vowel, gain=1.0):
    """A sung vowel: harmonics of pitch(t) weighted by the vowel's formants at time t.

    vowel(t) gives (F1, F2, F3) in Hz; each harmonic's level is the sum of three resonance bumps,
    which is what makes a buzz sound like "a" or "e".
    """
    out, phase = [], 0.0
    for i in range(int(duration * RATE)):
        t = i / RATE
        f0 = pitch(t)
        # A little vibrato keeps it from sounding like a machine.
        f0 *= 1.0 + 0.012 * math.sin(TAU * 5.5 * t)
        phase += TAU * f0 / RATE
        formants = vowel(t)
        sample, k = 0.0, 1
        while k * f0 < RATE / 2 - 500:
            f = k * f0
            level = sum(
                math.exp(-(((f - fc) / (60.0 + fc * 0.08)) ** 2)) * weight
                for fc, weight in zip(formants, (1.0, 0.6, 0.25))
            )
            sample += level * math.sin(k * phase) / math.sqrt(k)
            k += 1
        out.append(gain * sample * envelope(t, duration, 0.03, 0.12))
    return out


def glide(points):
    """Piecewise-linear curve through (time, value) points; values tuples or numbers."""

    def at(t):
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                a = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
                if isinstance(v0, tuple):
                    return tuple(x + (y - x) * a for x, y in zip(v0, v1))
                return v0 + (v1 - v0) * a
        return points[-1][1]

    return at


# Vowel formants (F1, F2, F3), adult-ish values nudged up for a small cartoon character.
VOWEL_I = (320, 2500, 3200)
VOWEL_E = (500, 2100, 2900)
VOWEL_A = (850, 1350, 2700)
VOWEL_O = (600, 950, 2600)
VOWEL_U = (380, 850, 2500)


def button_click():
    """A short, dry tick: a fast-falling blip with a touch of noise."""
    rng = random.Random(1)
    blip = tone(0.045, glide([(0, 1800), (0.045, 700)]), attack=0.001, release=0.035)
    noise = [rng.uniform(-1, 1) * 0.25 * math.exp(-i / (0.004 * RATE)) for i in range(300)]
    return mix((0, blip), (0, noise))


def win():
    """A bright rising major arpeggio ending on a held chord."""
    notes = [523.25, 659.25, 783.99, 1046.5]  # C5 E5 G5 C6
    parts = []
    for n, f in enumerate(notes):
        length = 0.16 if n < len(notes) - 1 else 0.55
        parts.append((n * 0.11, tone(length, lambda t, f=f: f, soft_square, release=0.08, gain=0.5)))
        parts.append((n * 0.11, tone(length, lambda t, f=f: 2 * f, release=0.08, gain=0.15)))
    top = 3 * 0.11
    parts.append((top, tone(0.55, lambda t: 659.25, release=0.3, gain=0.25)))
    parts.append((top, tone(0.55, lambda t: 783.99, release=0.3, gain=0.25)))
    return mix(*parts)


def win_voice():
    """A cheerful "ye-ay!": pitch leaps up, the vowel opens from i through e to a."""
    pitch = glide([(0, 300), (0.18, 330), (0.32, 470), (0.62, 440)])
    vowel = glide([(0, VOWEL_I), (0.15, VOWEL_E), (0.35, VOWEL_A), (0.62, VOWEL_A)])
    return voice(0.62, pitch, vowel)


def lose_voice():
    """A disappointed "a-aww": two falling syllables, the vowel rounding from a to o and u."""
    first = voice(0.2, glide([(0, 300), (0.2, 270)]), lambda t: VOWEL_A)
    second = voice(
        0.6,
        glide([(0, 290), (0.6, 170)]),
        glide([(0, VOWEL_A), (0.3, VOWEL_O), (0.6, VOWEL_U)]),
    )
    return mix((0, first), (0.24, second))


def pop():
    """A bubble pop: a sine that sweeps up very fast and dies at once."""
    return tone(0.08, lambda t: 350 + 9000 * t, attack=0.002, release=0.06)


def teleport():
    """A shimmering rise: two detuned sweeps with a fast tremolo, like a beam switching on."""
    sweep = glide([(0, 300), (0.5, 1800)])
    a = tone(0.5, sweep, release=0.15, gain=0.4)
    b = tone(0.5, lambda t: sweep(t) * 1.5 + 7, soft_square, release=0.15, gain=0.15)
    return [s * (0.6 + 0.4 * math.sin(TAU * 28 * i / RATE)) for i, s in enumerate(mix((0, a), (0, b)))]


def drop():
    """A falling whistle into a soft thud: something going over the edge."""
    rng = random.Random(2)
    whistle = tone(0.45, glide([(0, 1400), (0.45, 260)]), release=0.05, gain=0.45)
    thud_len = int(0.25 * RATE)
    thud = [
        (0.8 * math.sin(TAU * (70 - 30 * i / thud_len) * i / RATE) + 0.2 * rng.uniform(-1, 1))
        * math.exp(-i / (0.05 * RATE))
        for i in range(thud_len)
    ]
    return mix((0, whistle), (0.43, thud))


SOUNDS = {
    "ButtonClick": button_click,
    "Win": win,
    "WinVoice": win_voice,
    "LoseVoice": lose_voice,
    "Pop": pop,
    "Teleport": teleport,
    "Drop": drop,
}


def write(path, samples, peak=0.8):
    top = max(abs(s) for s in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(round(s / top * peak * 32767))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    root = Path(__file__).resolve().parent.parent
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "Resources" / "Sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = make()
        write(folder / f"{name}.wav", samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
