#!/usr/bin/python3
"""The video BIOS's glyphs (bios_font_dump's output) against Terminus Font's
X11 files as Pillow's PCF reader decodes them, every character of code page
866: 8 x 16 and 8 x 14 as the font has them, 8 x 8 by the rule of its making
(docs/emulated_pc.md). Exits 77 (skipped) without Pillow or the font."""
import codecs
import gzip
import io
import subprocess
import sys

try:
    from PIL import PcfFontFile
except ImportError:
    sys.exit(77)

FOLDER = '/usr/share/fonts/X11/misc'

# Code page 866 by Python's own table, but for what the PC's character
# generator shows at 0x00-0x1F and 0x7F: pictures, not control characters.
PICTURES = '\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
TABLE = ''.join(PICTURES[b] if b < 0x20 else '⌂' if b == 0x7F else bytes([b]).decode('cp866')
                for b in range(256))


def find_codec(name):
    if name != 'pc866':
        return None
    return codecs.CodecInfo(name='pc866', encode=None,
                            decode=lambda data, errors='strict': codecs.charmap_decode(
                                data, errors, TABLE))


codecs.register(find_codec)


def cells(name):
    """The font's 256 glyphs in code-page order, each its rows in the cell as
    lists of 0/1 from the left; character 0 blank."""
    try:
        data = gzip.open('%s/%s.pcf.gz' % (FOLDER, name)).read()
    except FileNotFoundError:
        sys.exit(77)
    font = PcfFontFile.PcfFontFile(io.BytesIO(data), 'pc866')
    known = [g for g in font.glyph if g]
    ascent = max(-g[1][1] for g in known)
    height = ascent + max(g[1][3] for g in known)
    width = max(g[0][0] for g in known)
    glyphs = []
    for c, g in enumerate(font.glyph):
        rows = [[0] * width for _ in range(height)]
        if c != 0:
            if g is None:
                sys.exit('%s has no glyph for character 0x%02X' % (name, c))
            (_, _), (x0, y0, x1, y1), _, image = g
            for y in range(image.size[1]):
                for x in range(image.size[0]):
                    if image.getpixel((x, y)):
                        rows[ascent + y0 + y][x0 + x] = 1
        glyphs.append(rows)
    return glyphs


def as_bytes(rows, shift=0):
    out = []
    for row in rows:
        byte = 0
        for x, dot in enumerate(row):
            if dot:
                byte |= 0x80 >> (x + shift)
        out.append(byte)
    return out


def merged(rows, groups):
    return [[max(rows[r][x] for r in group) for x in range(len(rows[0]))] for group in groups]


def body_join(rows):
    """Rows 2 to 9 with the adjacent pair of them that differs in the fewest
    dots joined (pairs of blank rows not counted; of equals, the one nearest
    5+6, then the higher), and 10+11."""
    def differing(i):
        return sum(a != b for a, b in zip(rows[i], rows[i + 1]))
    pairs = [(differing(i), abs(i - 5), i) for i in range(2, 9) if any(rows[i]) or any(rows[i + 1])]
    i = min(pairs)[2] if pairs else 5
    return [[r] for r in range(2, i)] + [[i, i + 1]] + [[r] for r in range(i + 2, 10)] + [[10, 11]]


def main():
    dump = subprocess.run([sys.argv[1]], check=True, stdout=subprocess.PIPE).stdout
    face16, face14, face12 = (cells('ter-u%dn_unicode' % size) for size in (16, 14, 12))
    expected = {16: [as_bytes(g) for g in face16], 14: [as_bytes(g) for g in face14], 8: []}
    for c in range(256):
        if 0xB0 <= c <= 0xDF:
            groups = [[2], [3, 4], [5], [6, 7], [8], [9, 10], [11], [13]]
            expected[8].append(as_bytes(merged(face16[c], groups)))
        else:
            expected[8].append(as_bytes(merged(face12[c], body_join(face12[c])), shift=1))
    failures = 0
    at = 0
    for height in (16, 14, 8):
        for c in range(256):
            got = list(dump[at:at + height])
            at += height
            if got != expected[height][c]:
                failures += 1
                print('8 x %d, character 0x%02X: %s, Terminus %s' %
                      (height, c, bytes(got).hex(), bytes(expected[height][c]).hex()))
    if at != len(dump):
        sys.exit('the dump holds %d bytes, not %d' % (len(dump), at))
    print('%d passed, %d failed' % (3 * 256 - failures, failures))
    sys.exit(1 if failures else 0)


main()
