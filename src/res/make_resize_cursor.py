#!/usr/bin/env python3
"""Writes the column-resize cursor (resource 103): 32 x 32, hot spot (16, 16),
a two-pixel black vertical bar crossed by a left-right double arrow, outlined
in white. Usage: make_resize_cursor.py <out.cur>"""
import struct
import sys

SIZE = 32
black = set()
for y in range(5, 27):          # the bar
    black.update({(15, y), (16, y)})
for x in range(5, 27):          # the arrow's shaft
    black.update({(x, 15), (x, 16)})
for i in range(5):              # the arrow heads
    for y in range(15 - i, 17 + i):
        black.add((4 + i, y))
        black.add((27 - i, y))
white = set()
for (x, y) in black:
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            p = (x + dx, y + dy)
            if p not in black and 0 <= p[0] < SIZE and 0 <= p[1] < SIZE:
                white.add(p)


def mask(bit):
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        row = 0
        for x in range(SIZE):
            if bit(x, y):
                row |= 1 << (31 - x)
        rows.append(struct.pack('>I', row))
    return b''.join(rows)


xor = mask(lambda x, y: (x, y) in white)                            # white: colour index 1
andm = mask(lambda x, y: (x, y) not in black and (x, y) not in white)  # transparent elsewhere
header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 0)
palette = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
image = header + palette + xor + andm
data = struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 16, 16, len(image), 22) + image
with open(sys.argv[1], 'wb') as f:
    f.write(data)
