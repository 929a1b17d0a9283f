#!/usr/bin/env python3
"""Draws the program's icon: a small landscape cut into tiles, the cuts transparent.

Writes a .ico file with a 32 by 32 and a 16 by 16 image, each of 24 bits per pixel with
its one-bit transparency mask. Usage: make_icon.py OUTPUT.ico
"""

import math
import struct
import sys


def landscape(u, v):
    """The picture's colour (r, g, b) at u, v in 0..1, v growing downward."""
    if (u - 0.72) ** 2 + (v - 0.27) ** 2 < 0.15 ** 2:
        return (255, 204, 40)  # the sun
    if v > 0.80 - 0.12 * u:
        return (46, 122, 46)  # the near hill
    if v > 0.60 + 0.07 * math.sin(u * 2 * math.pi * 1.3):
        return (84, 170, 72)  # the far hills
    t = v / 0.65
    return (int(80 + 90 * t), int(150 + 60 * t), int(225 + 25 * t))  # the sky, lighter near the horizon


def tile_of(x, size, tiles, gap):
    """True when column (or row) x lies in a tile, False in a cut between tiles."""
    tile = (size - gap * (tiles - 1)) // tiles
    return x % (tile + gap) < tile


def image(size, tiles, gap):
    """The image's header, colour rows and mask rows as an icon holds them (bottom row first)."""
    colour_row = (size * 3 + 3) // 4 * 4
    mask_row = ((size + 7) // 8 + 3) // 4 * 4
    colours = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        row = bytearray()
        bits = bytearray(mask_row)
        for x in range(size):
            if tile_of(x, size, tiles, gap) and tile_of(y, size, tiles, gap):
                r, g, b = landscape((x + 0.5) / size, (y + 0.5) / size)
                row += bytes((b, g, r))
            else:
                row += b"\0\0\0"
                bits[x // 8] |= 0x80 >> (x % 8)  # transparent
        colours += row + bytes(colour_row - len(row))
        mask += bits
    # The header counts the colour and the mask rows together, hence twice the height.
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return header + colours + mask


def icon(images):
    """The .ico file: directory, entries, then the images."""
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = len(data) + 16 * len(images)
    body = b""
    for size, bits in images:
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(bits), offset + len(body))
        body += bits
    return data + body


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    images = [(32, image(32, 3, 1)), (16, image(16, 2, 2))]
    with open(sys.argv[1], "wb") as out:
        out.write(icon(images))


if __name__ == "__main__":
    main()
