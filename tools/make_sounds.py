#!/usr/bin/env python3
"""Writes the game's short sounds into assets/sounds (deterministic; run after changing a tone)."""
import math
import struct
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parent.parent / "assets" / "sounds"


def tone(freq, start, length, volume, decay):
    """One bell-like note: a quick attack, an exponential fall and a soft octave above."""
    notes = []
    attack = 0.004
    for i in range(int(length * RATE)):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t * decay)
        # A short fade at the very end so the note never clicks off.
        tail = length - t
        if tail < 0.008:
            env *= tail / 0.008
        s = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(2 * math.pi * 2 * freq * t)
        notes.append((int((start + t) * RATE), volume * env * s / 1.25))
    return notes


def render(parts, length):
    buf = [0.0] * int(length * RATE)
    for part in parts:
        for index, value in part:
            if 0 <= index < len(buf):
                buf[index] += value
    return buf


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    path = OUT / f"{name}.wav"
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(
            struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples
        )
        w.writeframes(frames)
    print(f"{path}: {len(samples) / RATE * 1000:.0f} ms")


def main():
    # "di-dong": a high note, then a lower one that rings a little longer.
    didong = render(
        [
            tone(1318.5, 0.000, 0.045, 0.42, 38.0),  # E6
            tone(987.8, 0.038, 0.062, 0.50, 30.0),   # B5
        ],
        0.100,
    )
    write("didong", didong)


if __name__ == "__main__":
    main()
