#!/usr/bin/env python3
"""pcxtool encode over a table of PNG kinds, each made here with Pillow (or
ImageMagick for an interlaced one) and read back three ways: through the
library (pcxtool png, an indexed PNG of the colour numbers and the header's
colours), through netpbm's pcxtoppm, and through Pillow where Pillow 9.4
reads the file right (it takes each plane row as (width + 7) / 8 bytes, so
it misreads rows padded to the even bytes per line the file keeps: compared
where no padding is needed).

  encode_cases.py PCXTOOL WORK_DIR
Prints one line a failure and exits 1 after any.
"""
import random
import struct
import subprocess
import sys

from PIL import Image

TOOL, WORK = sys.argv[1], sys.argv[2]
STANDARD = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
            (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
            (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
failures = []
rng = random.Random(23)


def fail(case, text):
    failures.append(f"FAIL: {case}: {text}")


def odd_colours(n):
    """n colours none of which is a standard one."""
    out = []
    while len(out) < n:
        c = (rng.randrange(256), rng.randrange(256), rng.randrange(256))
        if c not in STANDARD and c not in out:
            out.append(c)
    return out


def pattern(w, h, count):
    """Colour numbers for a w x h picture: runs, single pixels and every colour used."""
    return [[(x // 3 + y * 5 + (x * y) % 4) % count for x in range(w)] for y in range(h)]


def indexed(w, h, count, bits, entries=None, transparent=None):
    palette = entries or odd_colours(count)
    im = Image.new("P", (w, h))
    im.putpalette([v for c in palette for v in c])
    im.putdata([v for row in pattern(w, h, count) for v in row])
    extra = {"bits": bits} if bits < 8 else {}
    if transparent is not None:
        extra["transparency"] = transparent
    return im, extra


def rgb(w, h, colours):
    im = Image.new("RGB", (w, h))
    im.putdata([colours[v] for row in pattern(w, h, len(colours)) for v in row])
    return im, {}


def rgba(w, h, colours, holes):
    """colours opaque (one of them half transparent), every `holes`-th pixel fully transparent."""
    im = Image.new("RGBA", (w, h))
    data = []
    for y, row in enumerate(pattern(w, h, len(colours))):
        for x, v in enumerate(row):
            if (x + y * w) % holes == 0:
                data.append((rng.randrange(256), 7, 9, 0))  # its colour does not count
            else:
                data.append(colours[v] + (128 if v == 1 else 255,))
    im.putdata(data)
    return im, {}


def grey(w, h, levels, depth16=False):
    if depth16:
        im = Image.new("I;16", (w, h))
        im.putdata([levels[v] * 257 for row in pattern(w, h, len(levels)) for v in row])
    else:
        im = Image.new("L", (w, h))
        im.putdata([levels[v] for row in pattern(w, h, len(levels)) for v in row])
    return im, {}


def expected(original_path):
    """Each pixel's RGB, or None where fully transparent, as the PNG holds it."""
    im = Image.open(original_path)
    if im.mode in ("I", "I;16"):  # 16-bit grey, which libpng scales to 8 bits
        return [(v // 257,) * 3 for v in im.getdata()]
    return [None if p[3] == 0 else p[:3] for p in im.convert("RGBA").getdata()]


def read_header(path):
    with open(path, "rb") as f:
        h = f.read(128)
    fields = struct.unpack("<4B6H48sBBHHHH54s", h)
    return {"manuf": fields[0], "hard": fields[1], "encod": fields[2], "bitpx": fields[3],
            "x1": fields[4], "y1": fields[5], "x2": fields[6], "y2": fields[7],
            "hres": fields[8], "vres": fields[9], "nplanes": fields[12], "bplin": fields[13],
            "palinfo": fields[14], "shres": fields[15], "svres": fields[16]}


def run(args):
    return subprocess.run(args, capture_output=True)


def check(case, make, options=(), transparent=0, order=None, at=(0, 0)):
    """order: 'kept' (indexed: the PNG's indexes), 'palette' (indexed: the entries used in the
    palette's order), 'standard', 'first use' or None."""
    im, extra = make
    png, pcx, back = f"{WORK}/{case}.png", f"{WORK}/{case}.pcx", f"{WORK}/{case}-back.png"
    im.save(png, **extra)
    r = run([TOOL, "encode", png, pcx, *options])
    if r.returncode != 0:
        return fail(case, f"encode exited {r.returncode}: {r.stderr.decode().strip()}")
    w, h = im.size
    want = expected(png)

    hd = read_header(pcx)
    padded_bytes = (at[0] % 8 + w + 7) // 8
    for field, value in [("manuf", 10), ("hard", 5), ("encod", 1), ("bitpx", 1), ("nplanes", 4),
                         ("x1", at[0]), ("y1", at[1]), ("x2", at[0] + w - 1),
                         ("y2", at[1] + h - 1), ("bplin", padded_bytes + padded_bytes % 2),
                         ("palinfo", 1)]:
        if hd[field] != value:
            fail(case, f"header {field} {hd[field]}, wanted {value}")
    if 0 in (hd["hres"], hd["vres"], hd["shres"], hd["svres"]):
        fail(case, f"resolution fields not filled: {hd}")

    # The library: colour numbers and the header's colours.
    r = run([TOOL, "png", pcx, back])
    if r.returncode != 0:
        return fail(case, f"png exited {r.returncode}: {r.stderr.decode().strip()}")
    lib = Image.open(back)
    numbers = list(lib.getdata())
    pal = lib.getpalette()
    colour = [tuple(pal[3 * i:3 * i + 3]) for i in range(16)]
    # A corner off the byte grid is read by the library from bit x1 mod 8:
    # it decodes the pixels as written.
    bad = [i for i, (n, c) in enumerate(zip(numbers, want))
           if (c is None and n != transparent) or (c is not None and colour[n] != c)]
    if bad:
        i = bad[0]
        fail(case, f"library: pixel ({i % w}, {i // w}) is colour {numbers[i]} {colour[numbers[i]]}, "
                   f"wanted {want[i] or f'colour {transparent}'} ({len(bad)} differ)")
    # Transparent pixels have their colour to themselves, black for a PNG of RGB colours.
    if None in want:
        merged = [i for i, (n, c) in enumerate(zip(numbers, want)) if c is not None and n == transparent]
        if merged:
            fail(case, f"opaque pixel ({merged[0] % w}, {merged[0] // w}) takes the transparent "
                       f"pixels' colour {transparent}")
        if im.mode != "P" and colour[transparent] != (0, 0, 0):
            fail(case, f"the transparent pixels' colour {transparent} is {colour[transparent]}, not black")
    if order == "kept":
        original = list(Image.open(png).getdata())
        if numbers != original:
            fail(case, "library: the PNG's palette indexes were not kept")
    elif order == "palette":
        original = list(Image.open(png).getdata())
        rank = {e: n for n, e in enumerate(sorted(set(original)))}
        if numbers != [rank[e] for e in original]:
            fail(case, "library: the entries used are not numbered in the palette's order")
    elif order == "standard":
        if colour != STANDARD:
            fail(case, f"palette {colour} is not the standard one")
    elif order == "first use":
        seen = []
        for n, c in zip(numbers, want):
            if c is not None and n not in seen:
                seen.append(n)
        free = [n for n in range(16) if not (None in want and n == transparent)]
        if seen != free[:len(seen)]:
            fail(case, f"colours not numbered in the order of first use: {seen}")

    shown = [c if c is not None else colour[transparent] for c in want]
    # netpbm, from bit 7 of each row: the same pixels where the corner is on the byte grid.
    if at[0] % 8 == 0:
        r = run(["pcxtoppm", "-quiet", pcx])
        if r.returncode != 0:
            fail(case, f"pcxtoppm: {r.stderr.decode().strip()}")
        else:
            ppm = r.stdout
            body = ppm[ppm.index(b"255\n") + 4:]
            got = [tuple(body[3 * i:3 * i + 3]) for i in range(w * h)]
            if got != shown:
                fail(case, "pcxtoppm decodes other pixels")
        if (w + 7) // 8 % 2 == 0:
            got = list(Image.open(pcx).convert("RGB").getdata())
            if got != shown:
                fail(case, "Pillow decodes other pixels")


# Indexed PNGs at each bit depth, their palette order kept.
check("indexed-1bit", indexed(19, 4, 2, 1), order="kept")
check("indexed-2bit", indexed(21, 5, 4, 2), order="kept")
check("indexed-4bit", indexed(33, 6, 16, 4), order="kept")
check("indexed-8bit", indexed(40, 7, 16, 8), order="kept")
# An 8-bit palette whose used entries lie past the first 16: taken in the palette's order.
entries = odd_colours(200)
im, extra = indexed(24, 4, 6, 8, entries)
im.putdata([[180, 3, 199, 150, 42, 7][v] for row in pattern(24, 4, 6) for v in row])
check("indexed-high-entries", (im, extra), order="palette")
# Indexed with a transparent entry: its pixels take colour 0, or N.
check("indexed-transparent", indexed(18, 5, 5, 8, transparent=0), order="kept")
check("indexed-transparent-3", indexed(18, 5, 5, 8, transparent=2), ("--transparent", "3"),
      transparent=3)
# Grey, 8 and 16 bits.
check("grey", grey(26, 5, [0, 17, 40, 99, 128, 200, 254, 255]), order="first use")
check("grey16", grey(26, 5, [3, 77, 160, 250], depth16=True), order="first use")
# RGB: first use, or the standard numbering when every colour is standard.
check("rgb", rgb(31, 6, odd_colours(16)), order="first use")
check("rgb-standard", rgb(31, 6, STANDARD[::-1]), order="standard")
check("rgb-some-standard", rgb(29, 4, [STANDARD[9], STANDARD[3], STANDARD[14]]), order="standard")
# RGBA: fully transparent pixels colour 0 (or N), half transparent ones their colour.
check("rgba", rgba(30, 6, odd_colours(15), 7), order="first use")
check("rgba-transparent-9", rgba(30, 6, odd_colours(12), 5), ("--transparent", "9"),
      transparent=9, order="first use")
check("rgba-standard", rgba(30, 6, STANDARD[2:], 4), order="standard")
# Standard colours black among them: black takes another number than the transparent pixels.
check("rgba-standard-black", rgba(30, 6, STANDARD[:6], 4), order="first use")
check("rgba-standard-transparent-3", rgba(30, 6, STANDARD[4:9], 5), ("--transparent", "3"),
      transparent=3)
check("rgba-15-and-transparent", rgba(30, 6, STANDARD[:15], 7), order="first use")
# Black alone, whose palette would be all zero, which readers take for the standard colours.
check("rgba-black", rgba(12, 3, [(0, 0, 0)], 3))
check("rgb-black", rgb(12, 3, [(0, 0, 0)]), order="standard")
check("indexed-all-black", indexed(20, 4, 4, 8, entries=[(0, 0, 0)] * 4), order="kept")
check("indexed-all-black-16", indexed(48, 4, 16, 4, entries=[(0, 0, 0)] * 16))
check("indexed-all-black-transparent", indexed(48, 4, 16, 4, entries=[(0, 0, 0)] * 16, transparent=15),
      ("--transparent", "15"), transparent=15)
# Entries alike count as one colour: 20 entries used, of 10 colours.
check("indexed-alike-entries", indexed(60, 4, 20, 8, entries=odd_colours(10) * 2))
# Sizes: 1 x 1, widths 1 to 17, about the screen's width, and the widest a header holds.
check("1x1", rgb(1, 1, [(12, 34, 56)]))
for w in range(1, 18):
    check(f"width-{w}", rgb(w, 3, odd_colours(5)))
for w in (639, 640, 641):
    check(f"width-{w}", indexed(w, 3, 16, 4), order="kept")
check("width-32767", rgb(32767, 2, odd_colours(16)), order="first use")
# The corner in the header: on the byte grid, and off it.
check("at-16-8", rgb(20, 3, odd_colours(4)), ("--at", "16,8"), at=(16, 8))
check("at-13-2", rgb(20, 3, odd_colours(4)), ("--at", "13,2"), at=(13, 2))

# Interlaced (Adam7), made by ImageMagick.
src = f"{WORK}/interlace-src.png"
rgb(45, 13, odd_colours(9))[0].save(src)
if run(["convert", src, "-interlace", "PNG", f"PNG24:{WORK}/interlaced.png"]).returncode == 0:
    im = Image.open(f"{WORK}/interlaced.png")
    if im.info.get("interlace") != 1:
        fail("interlaced", "ImageMagick did not interlace the PNG")
    r = run([TOOL, "encode", f"{WORK}/interlaced.png", f"{WORK}/interlaced.pcx"])
    r2 = run([TOOL, "encode", src, f"{WORK}/progressive.pcx"])
    if r.returncode or r2.returncode or open(f"{WORK}/interlaced.pcx", "rb").read() != \
            open(f"{WORK}/progressive.pcx", "rb").read():
        fail("interlaced", f"encodes otherwise than the same picture not interlaced: "
                           f"{r.stderr.decode().strip()}")

for line in failures:
    print(line)
print(f"encode cases: {len(failures)} failure(s)")
sys.exit(1 if failures else 0)
