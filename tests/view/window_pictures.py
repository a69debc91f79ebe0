#!/usr/bin/env python3
"""Reads window pictures saved as PNG (or whole screens dumped by xwd) and the switch
picture's geometry, for the scripts that drive the program's windows.

  window_pictures.py menubar PNG [X Y]           rows above the view (the menu bar) of the
                                                 window whose top-left corner is at X, Y
  window_pictures.py points W H                  view points: portK tileK slotKJ (K, J 0..3) hubedge
  window_pictures.py differ PNG AX AY BX BY R    how many pixels of the squares of radius R
                                                 around A and B differ
  window_pictures.py changed PNG1 PNG2 X Y R     how many pixels around X, Y differ between
                                                 the two pictures
  window_pictures.py mismatch PNG1 PNG2          how many pixels differ between two pictures
                                                 of one size, and the first few as X,Y
  window_pictures.py count PNG R G B             how many pixels (every second row and column)
                                                 are within 8 of that colour
  window_pictures.py sidebyside OUT PNG...       the pictures next to each other, tops aligned,
                                                 on grey, saved as OUT
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG')
    pos, idat, width, height, colour = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f'{path}: only 8-bit RGB or RGBA')
        elif kind == b'IDAT':
            idat += body
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = prev[x]
            c = prev[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return lambda x, y: tuple(rows[y][x * step:x * step + 3])


def read_xwd(path):
    """A dump of xwd: a big-endian header, the colour map, then the pixels."""
    data = open(path, 'rb').read()
    header = struct.unpack('>25I', data[:100])
    size, width, height, order, bits, stride, ncolours = (header[0], header[4], header[5], header[7], header[11],
                                                          header[12], header[19])
    masks = header[14:17]
    if bits not in (24, 32):
        raise SystemExit(f'{path}: only pixels of three or four bytes')
    step = bits // 8
    base = size + 12 * ncolours
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    endian = 'little' if order == 0 else 'big'

    def pixel(x, y):
        at = base + y * stride + step * x
        v = int.from_bytes(data[at:at + step], endian)
        return tuple((v & m) >> s for m, s in zip(masks, shifts))
    return pixel


def read_picture(path):
    with open(path, 'rb') as f:
        png = f.read(8) == b'\x89PNG\r\n\x1a\n'
    return read_png(path) if png else read_xwd(path)


def points(width, height):
    """Centres of the elements the scripts aim at, from the view's layout rules."""
    tile_w = int(width * 0.2)
    tiles = [(int(i * width * 0.24 + width * 0.04), int(height * 0.15), int(height - height * 0.335)) for i in range(4)]
    side = int(tile_w * 0.35)
    box = (int(width * 0.31), int(height * 0.74), int(width * 0.69), int(height * 0.9))
    gap = int((box[2] - box[0] - 4 * side) * 0.2)
    port_top, port_bottom = int((box[3] - box[1]) * 0.2 + box[1]), int(box[3] * 0.97)

    def slot(pc, j):
        left, top, bottom = tiles[pc]
        h = bottom - top
        x = int(tile_w * (0.11 if j % 2 == 0 else 0.53) + left)
        y = top + (22 if j < 2 else 32) * (h // 4) // 11
        return x + side // 2, y + side // 2

    port0 = (box[0] + gap + side // 2, (port_top + port_bottom) // 2)
    port1 = (port0[0] + gap + side, port0[1])
    tile1 = (tiles[1][0] + tile_w // 2, tiles[1][1] + 10)
    found = {'port0': port0, 'port1': port1, 'tile1': tile1, 'hubedge': (box[0] + 4, box[1] + 4)}
    for k in range(4):
        found[f'port{k}'] = (port0[0] + k * (gap + side), port0[1])
        found[f'tile{k}'] = (tiles[k][0] + tile_w // 2, tiles[k][1] + 10)
        for j in range(4):
            found[f'slot{k}{j}'] = slot(k, j)
    return found


def main(argv):
    if len(argv) >= 2 and argv[0] == 'menubar':
        pixel = read_picture(argv[1])
        x0, y0 = (int(argv[2]), int(argv[3])) if len(argv) == 4 else (0, 0)
        for y in range(60):
            if pixel(x0 + 300, y0 + y) == (255, 255, 255):
                print(y)
                return 0
        return 1
    if len(argv) == 3 and argv[0] == 'points':
        for name, (x, y) in points(int(argv[1]), int(argv[2])).items():
            print(name, x, y)
        return 0
    if len(argv) == 7 and argv[0] == 'differ':
        pixel = read_picture(argv[1])
        ax, ay, bx, by, r = map(int, argv[2:])
        print(sum(pixel(ax + dx, ay + dy) != pixel(bx + dx, by + dy)
                  for dx in range(-r, r + 1) for dy in range(-r, r + 1)))
        return 0
    if len(argv) == 6 and argv[0] == 'changed':
        a, b = read_png(argv[1]), read_png(argv[2])
        x, y, r = map(int, argv[3:])
        print(sum(a(x + dx, y + dy) != b(x + dx, y + dy) for dx in range(-r, r + 1) for dy in range(-r, r + 1)))
        return 0
    if len(argv) == 3 and argv[0] == 'mismatch':
        sizes = [struct.unpack('>II', open(path, 'rb').read()[16:24]) for path in argv[1:]]
        if sizes[0] != sizes[1]:
            print(f'sizes {sizes[0]} and {sizes[1]}')
            return 0
        a, b = read_png(argv[1]), read_png(argv[2])
        width, height = sizes[0]
        differ = [(x, y) for y in range(height) for x in range(width) if a(x, y) != b(x, y)]
        print(len(differ), ' '.join(f'{x},{y}' for x, y in differ[:8]))
        return 0
    if len(argv) == 5 and argv[0] == 'count':
        pixel = read_png(argv[1])
        width, height = struct.unpack('>II', open(argv[1], 'rb').read()[16:24])
        colour = tuple(map(int, argv[2:]))
        print(sum(all(abs(a - c) <= 8 for a, c in zip(pixel(x, y), colour))
                  for y in range(0, height, 2) for x in range(0, width, 2)))
        return 0
    if len(argv) >= 3 and argv[0] == 'sidebyside':
        pictures = []
        for path in argv[2:]:
            width, height = struct.unpack('>II', open(path, 'rb').read()[16:24])
            pictures.append((read_png(path), width, height))
        gap, grey = 16, b'\x80\x80\x80'
        total = sum(w for _, w, _ in pictures) + gap * (len(pictures) - 1)
        tallest = max(h for _, _, h in pictures)
        rows = []
        for y in range(tallest):
            row = bytearray()
            for i, (pixel, w, h) in enumerate(pictures):
                if i:
                    row += grey * gap
                row += b''.join(bytes(pixel(x, y)) for x in range(w)) if y < h else grey * w
            rows.append(b'\x00' + bytes(row))

        def chunk(kind, body):
            return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
        with open(argv[1], 'wb') as out:
            out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', total, tallest, 8, 2, 0, 0, 0)) +
                      chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
