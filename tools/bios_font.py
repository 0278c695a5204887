#!/usr/bin/python3
"""Makes platform/bios/font_glyphs.cpp, the character generator's glyphs of
code page 866 in 8 x 16, 8 x 14 and 8 x 8 cells, from the X11 bitmap files
of Terminus Font that Debian's xfonts-terminus ships (SIL Open Font License
1.1; the licence is platform/bios/font_licence.txt).

    tools/bios_font.py [FONT_FOLDER] > platform/bios/font_glyphs.cpp

8 x 16 and 8 x 14 are Terminus's 16- and 14-pixel normal faces as they are.
Terminus has no 8-pixel face, so the 8 x 8 glyphs are made from two of its
faces, every glyph by the same rule: the characters that join their
neighbours (0xB0-0xDF: shades, box drawing and blocks) from the 16-pixel
face, rows 2, 3+4, 5, 6+7, 8, 9+10, 11 and 13 (a "+" is the rows' dots
together), the others from the 12-pixel face (6 dots wide, put one dot in
from the left): its body, rows 2 to 9, with the two adjacent rows of it that
differ in the fewest dots joined (rows that are both blank not counted; of
equals, the pair nearest 5+6, then the higher), and its descender, 10+11.
Joining the rows most alike keeps each glyph's strokes: a diagonal (N, И)
or a waist (8, м) stays where a fixed pair would blot it out.

The file is read with this script's own reader of the PCF format (the X11
font server's binary format, as its documentation describes it); the tests
read it with Pillow's.
"""
import gzip
import struct
import sys

DEFAULT_FOLDER = '/usr/share/fonts/X11/misc'

# Code page 866 as the PC's character generator shows it: 0x00-0x1F and 0x7F
# are pictures (as in code page 437), not control characters.
LOW = ('\u0000\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A'
       '\u266B\u263C\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190'
       '\u221F\u2194\u25B2\u25BC')
HIGH = ('АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп'
        '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀'
        'рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0')
CODE_PAGE = LOW + ''.join(chr(c) for c in range(0x20, 0x7F)) + '\u2302' + HIGH
assert len(CODE_PAGE) == 256

PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS, PCF_BDF_ACCELERATORS = 4, 8, 32, 256
PCF_BYTE_MSB, PCF_BIT_MSB, PCF_COMPRESSED_METRICS = 4, 8, 0x100


class Pcf:
    """The glyphs of a PCF file by code point: each its rows in the font's
    cell, from the top, as integers with bit (width - 1) the leftmost dot."""

    def __init__(self, data):
        if data[:4] != b'\x01fcp':
            raise ValueError('not a PCF file')
        (count,) = struct.unpack_from('<I', data, 4)
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from('<IIII', data, 8 + 16 * i)
            self.tables[kind] = (fmt, offset)
        self.data = data
        self._accelerators()
        self._metrics()
        self._bitmaps()
        self._encodings()

    def _table(self, kind):
        fmt, offset = self.tables[kind]
        (stored,) = struct.unpack_from('<I', self.data, offset)
        if stored != fmt:
            raise ValueError('PCF table format differs from its entry')
        order = '>' if fmt & PCF_BYTE_MSB else '<'
        return fmt, order, offset + 4

    def _accelerators(self):
        fmt, order, at = self._table(PCF_BDF_ACCELERATORS)
        self.ascent, self.descent = struct.unpack_from(order + 'ii', self.data, at + 8)

    def _metrics(self):
        fmt, order, at = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (count,) = struct.unpack_from(order + 'H', self.data, at)
            for i in range(count):
                left, right, width, ascent, descent = (
                    b - 0x80 for b in self.data[at + 2 + 5 * i:at + 7 + 5 * i])
                self.metrics.append((left, right, ascent, descent))
        else:
            (count,) = struct.unpack_from(order + 'I', self.data, at)
            for i in range(count):
                left, right, width, ascent, descent, _ = struct.unpack_from(
                    order + 'hhhhhH', self.data, at + 4 + 12 * i)
                self.metrics.append((left, right, ascent, descent))

    def _bitmaps(self):
        fmt, order, at = self._table(PCF_BITMAPS)
        (count,) = struct.unpack_from(order + 'I', self.data, at)
        offsets = struct.unpack_from(order + '%dI' % count, self.data, at + 4)
        start = at + 4 + 4 * count + 16
        pad = 1 << (fmt & 3)
        msb_bits = fmt & PCF_BIT_MSB
        self.glyph_rows = []
        for index, (left, right, ascent, descent) in enumerate(self.metrics):
            width = right - left
            row_bytes = ((width + 7) // 8 + pad - 1) // pad * pad
            base = start + offsets[index]
            rows = {}
            for y in range(ascent + descent):
                line = self.data[base + y * row_bytes:base + (y + 1) * row_bytes]
                dots = [x for x in range(width)
                        if ((line[x // 8] >> (7 - x % 8)) if msb_bits else (line[x // 8] >> (x % 8))) & 1]
                rows[self.ascent - ascent + y] = [left + x for x in dots]
            self.glyph_rows.append(rows)

    def _encodings(self):
        fmt, order, at = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, _ = struct.unpack_from(order + '5h', self.data, at)
        columns = max2 - min2 + 1
        count = columns * (max1 - min1 + 1)
        indexes = struct.unpack_from(order + '%dH' % count, self.data, at + 10)
        self.index_of = {}
        for i, glyph in enumerate(indexes):
            if glyph != 0xFFFF:
                self.index_of[(min1 + i // columns) << 8 | (min2 + i % columns)] = glyph

    def glyph(self, code_point, cell_width):
        """The glyph's rows in the font's cell, each as an integer of cell_width
        bits, the leftmost dot the highest; None if the font has none."""
        index = self.index_of.get(code_point)
        if index is None:
            return None
        rows = [0] * (self.ascent + self.descent)
        for y, dots in self.glyph_rows[index].items():
            for x in dots:
                if 0 <= y < len(rows) and 0 <= x < cell_width:
                    rows[y] |= 1 << (cell_width - 1 - x)
        return rows


def load(folder, name):
    with gzip.open('%s/%s.pcf.gz' % (folder, name), 'rb') as file:
        return Pcf(file.read())


def glyph_of(face, character, width):
    """Character 0 is blank on the PC (the font's glyph 0 is its mark for a
    missing one); every other character must be in the font."""
    if character == 0:
        return [0] * (face.ascent + face.descent)
    glyph = face.glyph(ord(CODE_PAGE[character]), width)
    if glyph is None:
        raise SystemExit('bios_font.py: the font has no glyph for character 0x%02X' % character)
    return glyph


def merged(rows, groups):
    out = []
    for group in groups:
        bits = 0
        for row in group:
            bits |= rows[row]
        out.append(bits)
    return out


JOINING = range(0xB0, 0xE0)
FROM_16 = [[2], [3, 4], [5], [6, 7], [8], [9, 10], [11], [13]]


def body_join(rows):
    """The 12-pixel face's rows 2 to 9 and 10+11 with the pair (i, i + 1) of
    the body that differs in the fewest dots joined."""
    costs = [(bin(rows[i] ^ rows[i + 1]).count('1'), abs(i - 5), i) for i in range(2, 9)
             if rows[i] or rows[i + 1]]
    i = min(costs)[2] if costs else 5
    return [[r] for r in range(2, i)] + [[i, i + 1]] + [[r] for r in range(i + 2, 10)] + [[10, 11]]


def font_8x8(face16, face12):
    glyphs = []
    for c in range(256):
        if c in JOINING:
            glyphs.append(merged(glyph_of(face16, c, 8), FROM_16))
        else:
            rows = glyph_of(face12, c, 6)
            glyphs.append([row << 1 for row in merged(rows, body_join(rows))])
    return glyphs


def font_as_is(face):
    return [glyph_of(face, c, 8) for c in range(256)]


def emit(out, name, height, glyphs):
    out.write('constexpr std::array<uint8_t, 256 * %d> %s = {\n' % (height, name))
    for c, rows in enumerate(glyphs):
        assert len(rows) == height
        out.write('    ' + ', '.join('0x%02X' % row for row in rows) + ',  // 0x%02X\n' % c)
    out.write('};\n\n')


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FOLDER
    face16 = load(folder, 'ter-u16n_unicode')
    face14 = load(folder, 'ter-u14n_unicode')
    face12 = load(folder, 'ter-u12n_unicode')
    out = sys.stdout
    out.write('// Generated by tools/bios_font.py from Terminus Font (xfonts-terminus); do not edit.\n'
              '// Copyright (c) 2010-2014 Dimitar Toshkov Zhekov, with Reserved Font Name\n'
              '// "Terminus Font"; this modified version, under the SIL Open Font License 1.1\n'
              '// (platform/bios/font_licence.txt), is the emulated BIOS\'s character set.\n'
              '#include "bios/font.h"\n\nnamespace pc {\n\nnamespace {\n\n'
              '// One glyph a line, its rows from the top.\n'
              '// clang-format off\n')
    emit(out, 'glyphs8x16', 16, font_as_is(face16))
    emit(out, 'glyphs8x14', 14, font_as_is(face14))
    emit(out, 'glyphs8x8', 8, font_8x8(face16, face12))
    out.write('// clang-format on\n\n'
              '}  // namespace\n\n'
              'const BiosFont font8x16{16, glyphs8x16};\n'
              'const BiosFont font8x14{14, glyphs8x14};\n'
              'const BiosFont font8x8{8, glyphs8x8};\n\n'
              '}  // namespace pc\n')


if __name__ == '__main__':
    main()
