#!/usr/bin/python3
"""Compares a rendering of the chart's SVG with the program's screenshot of the same chart.

usage: svg_compare.py SCREEN.png RENDER.png COLOURS [--labels FILE.svg] [--both] [--min N]

SCREEN.png is the 640 x 350 screenshot, RENDER.png the SVG rendered on black at 640 x 350 (the
picture's 4:3 scaled back to the screen's pixels), COLOURS the screen colours (RRGGBB, comma-separated)
of the pixels compared. Every such pixel of the chart viewport must lie within 1 pixel of a lit pixel of
the rendering; with --both every clearly lit pixel of the rendering must also lie within 1 pixel of a
pixel the screen lights. Pixels in the boxes of the SVG's texts are left out (the screen's digit font is
not the picture's), and so is the chart's border. Only the standard library: the PNG files are decoded
here (8-bit RGB or RGBA, not interlaced, as both writers produce them).
"""
import re
import struct
import sys
import zlib

CHART_LEFT, CHART_TOP, CHART_RIGHT, CHART_BOTTOM = 1, 1, 470, 348
ROW_SCALE = 350 / 480  # picture units to screen rows


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA PNG files without interlacing are read")
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def label_boxes(svg_path):
    """Screen-pixel boxes (x0, y0, x1, y1) about every text of the picture, with a pixel to spare."""
    boxes = []
    text = open(svg_path, encoding="utf-8").read()
    for attributes, content in re.findall(r"<text([^>]*)>([^<]*)</text>", text):
        values = dict(re.findall(r'([a-z-]+)="([^"]*)"', attributes))
        if "font-size" not in values:
            continue
        size = float(values["font-size"])
        x, y = float(values["x"]), float(values["y"])
        width = 0.65 * size * len(content.strip())
        if values.get("text-anchor") == "middle":
            x -= width / 2
        top, bottom = (y - size) * ROW_SCALE, (y + 0.25 * size) * ROW_SCALE
        boxes.append((x - 2, top - 2, x + width + 2, bottom + 2))
    return boxes


def main():
    args = sys.argv[1:]
    if len(args) < 3:
        sys.exit(__doc__)
    screen_path, render_path, colours = args[:3]
    wanted = {tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) for c in colours.split(",")}
    boxes = label_boxes(args[args.index("--labels") + 1]) if "--labels" in args else []
    both = "--both" in args
    minimum = int(args[args.index("--min") + 1]) if "--min" in args else 20

    sw, sh, screen = read_png(screen_path)
    rw, rh, render = read_png(render_path)
    if (sw, sh) != (640, 350) or (rw, rh) != (640, 350):
        sys.exit(f"sizes {sw}x{sh} and {rw}x{rh}; both must be 640x350")

    def in_label(x, y):
        return any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in boxes)

    def inside(x, y):  # the chart viewport without its outermost pixels, where clipping cuts strokes
        return CHART_LEFT < x < CHART_RIGHT and CHART_TOP < y < CHART_BOTTOM

    def near(image, x, y, test):
        return any(test(image[y + dy][x + dx]) for dy in (-1, 0, 1) for dx in (-1, 0, 1))

    # Antialiasing: a rendered stroke lights its pixels in part. A fifth of the colour counts as ink
    # where the screen has a pixel; three fifths as a pixel the screen must have near it.
    full = min(max(c) for c in wanted)
    faint = lambda rgb: max(rgb) >= 0.2 * full
    clear = lambda rgb: max(rgb) >= 0.6 * full
    lit = lambda rgb: rgb != (0, 0, 0)

    checked, missing = 0, []
    for y in range(sh):
        for x in range(sw):
            if screen[y][x] in wanted and inside(x, y) and not in_label(x, y):
                checked += 1
                if not near(render, x, y, faint):
                    missing.append((x, y))
    extra, rendered = [], 0
    if both:
        for y in range(rh):
            for x in range(rw):
                if clear(render[y][x]) and inside(x, y) and not in_label(x, y):
                    rendered += 1
                    if not near(screen, x, y, lit):
                        extra.append((x, y))
    print(f"{checked} screen pixels compared, {len(missing)} without the picture within 1 px"
          + (f"; {rendered} picture pixels, {len(extra)} without the screen within 1 px" if both else ""))
    if missing:
        print("  screen pixels away from the picture:", missing[:12])
    if extra:
        print("  picture pixels away from the screen:", extra[:12])
    if checked < minimum:
        print(f"  fewer than {minimum} screen pixels of {colours}: nothing to compare")
    sys.exit(1 if missing or extra or checked < minimum else 0)


if __name__ == "__main__":
    main()
