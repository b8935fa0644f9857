"""Writes the short WAV the reminder-settings table finds in the version
folder's "sound" folder: 0.2 s of a 440 Hz tone, 8 kHz, 16-bit mono.

Usage: generate_sound.py <output.wav>
"""
import math
import os
import struct
import sys


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    rate, seconds = 8000, 0.2
    samples = [int(8000 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(int(rate * seconds))]
    data = struct.pack("<%dh" % len(samples), *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
    with open(sys.argv[1], "wb") as out:
        out.write(header + data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
