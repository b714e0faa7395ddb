#!/usr/bin/env python3
"""Draws the program's icon and writes it as a Windows .ico: one 32x32 image in 16 colours
(4 bits per pixel, the standard 16-colour palette) with a 1-bit transparency mask.

The picture is a page with a folded corner, angle brackets on it, and a globe in front.

usage: make_icon.py OUTPUT.ico
"""
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, GREEN, NAVY, TEAL, SILVER, GRAY, BLUE, AQUA, WHITE = 0, 2, 4, 6, 7, 8, 12, 14, 15
SIZE = 32
CLEAR = None


def draw():
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    # The page, its top right corner folded over.
    left, top, right, bottom, fold = 5, 2, 24, 29, 6
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:
                continue  # cut off by the fold
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            pixels[y][x] = BLACK if edge else WHITE
    for y in range(top, top + fold + 1):
        for x in range(right - fold, right + 1):
            if x - (right - fold) <= y - top:
                edge = x == right - fold or y == top + fold or x - (right - fold) == y - top
                pixels[y][x] = BLACK if edge else SILVER

    # "< >" on the page.
    for i in range(4):
        pixels[9 + i][11 - i] = BLUE
        pixels[9 + i][12 - i] = BLUE
        pixels[15 - i][11 - i] = BLUE
        pixels[15 - i][12 - i] = BLUE
        pixels[9 + i][16 + i] = BLUE
        pixels[9 + i][17 + i] = BLUE
        pixels[15 - i][16 + i] = BLUE
        pixels[15 - i][17 + i] = BLUE

    # The globe: sea, two patches of land, a meridian and the equator, an outline.
    cx, cy, r = 22.5, 22.5, 8.5
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if d <= r - 1:
                colour = AQUA
                if (x - 19) ** 2 + (y - 20) ** 2 <= 6 or (x - 25) ** 2 + (y - 26) ** 2 <= 5:
                    colour = GREEN
                if x == 22 or y == 22:
                    colour = TEAL
                pixels[y][x] = colour
            elif d <= r:
                pixels[y][x] = NAVY
    return pixels


def encode(pixels):
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         SIZE * SIZE // 2 + SIZE * SIZE // 8, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colour_rows = []
    mask_rows = []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom row first
        row = pixels[y]
        colour = bytearray()
        for x in range(0, SIZE, 2):
            high = row[x] if row[x] is not CLEAR else 0
            low = row[x + 1] if row[x + 1] is not CLEAR else 0
            colour.append(high << 4 | low)
        mask = bytearray(SIZE // 8)
        for x in range(SIZE):
            if row[x] is CLEAR:
                mask[x // 8] |= 0x80 >> (x % 8)
        colour_rows.append(bytes(colour))
        mask_rows.append(bytes(mask))  # 4 bytes a row: already a multiple of four
    image = header + palette + b"".join(colour_rows) + b"".join(mask_rows)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as output:
        output.write(encode(draw()))


if __name__ == "__main__":
    main()
