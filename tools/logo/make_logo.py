#!/usr/bin/env python3
"""Draws the school-sheet emblem shipped as data/files/sh.gif.

A plain seal: a green ring around an open book under a gold star, on white.
The sheets place it at 70 x 70 points; it is drawn at 210 x 210 pixels so
that it prints sharply.  Run: python3 tools/logo/make_logo.py data/files/sh.gif
"""
import math
import struct
import sys

SIZE = 210
SUB = 4  # sub-samples per pixel side, for smooth edges
GREEN = (0x1B, 0x6E, 0x3A)
GOLD = (0xC8, 0x9B, 0x2C)
LEVELS = 8  # shades from white to each colour


def inside_polygon(x, y, pts):
    c = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def star(cx, cy, r_out, r_in, n=5):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = -math.pi / 2 + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


C = SIZE / 2
STAR = star(C, 62, 22, 9)
LEFT_PAGE = [(C - 4, 92), (C - 58, 82), (C - 58, 140), (C - 4, 152)]
RIGHT_PAGE = [(C + 4, 92), (C + 58, 82), (C + 58, 140), (C + 4, 152)]


def colour_at(x, y):
    d = math.hypot(x - C, y - C)
    if 92 <= d <= 102 or 84 <= d <= 87:
        return 1
    if inside_polygon(x, y, STAR):
        return 2
    for page in (LEFT_PAGE, RIGHT_PAGE):
        if inside_polygon(x, y, page):
            # lines of text on the pages stay white
            if 100 < y < 140 and int((y - 100) / 8) % 2 == 1 and abs(x - C) > 12 and abs(x - C) < 52:
                return 0
            return 1
    return 0


def palette():
    pal = []
    for target in (GREEN, GOLD):
        for k in range(LEVELS):
            t = k / (LEVELS - 1)
            pal.append(tuple(round(255 + (c - 255) * t) for c in target))
    return pal  # 16 entries: index 0 is white


def pixels():
    out = bytearray()
    n = SUB * SUB
    for py in range(SIZE):
        for px in range(SIZE):
            counts = [0, 0, 0]
            for sy in range(SUB):
                for sx in range(SUB):
                    counts[colour_at(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)] += 1
            if counts[2] > counts[1]:
                out.append(LEVELS + round(counts[2] / n * (LEVELS - 1)))
            else:
                out.append(round(counts[1] / n * (LEVELS - 1)))
    return bytes(out)


def lzw(data, min_code=4):
    clear, end = 1 << min_code, (1 << min_code) + 1
    table = {bytes([i]): i for i in range(clear)}
    next_code, width = end + 1, min_code + 1
    bits, nbits, out = 0, 0, bytearray()

    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    put(clear)
    w = b""
    for b in data:
        wc = w + bytes([b])
        if wc in table:
            w = wc
            continue
        put(table[w])
        if next_code < 4096:
            table[wc] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            put(clear)
            table = {bytes([i]): i for i in range(clear)}
            next_code, width = end + 1, min_code + 1
        w = bytes([b])
    if w:
        put(table[w])
    put(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif():
    pal = palette()
    head = b"GIF89a" + struct.pack("<HHBBB", SIZE, SIZE, 0xF3, 0, 0)  # 16-colour global table
    head += b"".join(bytes(c) for c in pal)
    image = b"," + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    data = lzw(pixels())
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return head + image + bytes([4]) + blocks + b"\x00;"


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(gif())
