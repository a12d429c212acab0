"""PNG as far as the golden pictures and the browsers' screenshots need, and
the comparison of a screenshot with a golden picture."""

import os
import struct
import zlib


def read_png(data):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit, non-interlaced
    PNG in palette, RGB or RGBA colour."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 3, 6):
                raise ValueError(f"unsupported PNG: depth {depth}, colour {colour}, interlace {interlace}")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if colour == 3:
            rows.append([palette[v] for v in line])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return width, height, rows


def write_png(path, width, height, rows):
    """An 8-bit RGB PNG of rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def blown_up(golden, scale):
    width, height, rows = golden
    return (width * scale, height * scale,
            [[pixel for pixel in row for _ in range(scale)] for row in rows for _ in range(scale)])


def cropped(picture, left, top, width, height):
    """The part of a decoded picture at (left, top), width x height."""
    return width, height, [row[left:left + width] for row in picture[2][top:top + height]]


def differences(actual, expected, out_dir, label, file_stem):
    """None when `actual` equals `expected` pixel for pixel; otherwise what
    differs, with the actual picture and one with the wrong pixels magenta
    written to OUT_DIR."""
    if actual[:2] != expected[:2]:
        problem = (f"{label}: {actual[0]} x {actual[1]} device pixels, "
                   f"expected {expected[0]} x {expected[1]}")
    else:
        width, height = expected[:2]
        wrong = [(x, y) for y in range(height) for x in range(width)
                 if actual[2][y][x] != expected[2][y][x]]
        if not wrong:
            return None
        diff = [[(255, 0, 255) if actual[2][y][x] != expected[2][y][x] else actual[2][y][x]
                 for x in range(width)] for y in range(height)]
        write_png(os.path.join(out_dir, file_stem + "-diff.png"), width, height, diff)
        x, y = wrong[0]
        problem = (f"{label}: {len(wrong)} pixels differ, the first at {wrong[0]}: "
                   f"{actual[2][y][x]} for {expected[2][y][x]}")
    path = os.path.join(out_dir, file_stem + "-actual.png")
    write_png(path, actual[0], actual[1], actual[2])
    return problem + f" (actual: {path})"
