"""Console text on the PC's screen as a model: in the 640 x 480 mode the
video BIOS's teletype draws each character in an 8 x 16 cell, the glyph's
dots in the console's colour and its other dots colour 0, row after row from
the top left; the glyphs are the BIOS's 8 x 16 font as bios_font_dump writes
it (the first 4,096 bytes: 256 glyphs of 16 rows, bit 7 the leftmost dot).

  glyphs = load_glyphs(FONT_DUMP)
  model = with_lines(picture, glyphs, [(row, column, b"text"), ...], fg, bg)
"""
from PIL import Image

CELL_WIDTH, CELL_HEIGHT = 8, 16
GREY = (170, 170, 170)  # colour 7, the console's, through the mode's palette
BLACK = (0, 0, 0)


def load_glyphs(path):
    with open(path, "rb") as f:
        data = f.read(256 * CELL_HEIGHT)
    if len(data) != 256 * CELL_HEIGHT:
        raise SystemExit(f"{path}: not a dump of the 8 x 16 font")
    return [data[c * CELL_HEIGHT:(c + 1) * CELL_HEIGHT] for c in range(256)]


def with_lines(picture, glyphs, lines, fg=GREY, bg=BLACK):
    """A copy of `picture` with each (row, column, bytes) drawn in cells from
    that row and column on."""
    image = picture.copy()
    pixels = image.load()
    for row, column, text in lines:
        for k, character in enumerate(text):
            x0, y0 = (column + k) * CELL_WIDTH, row * CELL_HEIGHT
            for scan, dots in enumerate(glyphs[character]):
                for dot in range(CELL_WIDTH):
                    pixels[x0 + dot, y0 + scan] = fg if dots >> (7 - dot) & 1 else bg
    return image


def first_difference(frame, model):
    """(x, y) of the first pixel where the frame differs from the model, or None."""
    a, b = frame.convert("RGB").load(), model.convert("RGB").load()
    for y in range(model.size[1]):
        for x in range(model.size[0]):
            if a[x, y] != b[x, y]:
                return x, y
    return None

