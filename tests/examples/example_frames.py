"""What the recordings of the dissolve, pan, scroll and detect examples must show.

  example_frames.py dissolve FRAMES_DIR DAY.ppm NIGHT.ppm
  example_frames.py pan FRAMES_DIR X,Y X,Y ...
  example_frames.py scroll FRAMES_DIR DAY.ppm SHEET.ppm
  example_frames.py detect RUN.gif FONT_DUMP [KEY_MS]

FRAMES_DIR holds the numbered PNG frames of a headless recording; the
pictures are the examples' own, decoded by netpbm. RUN.gif is a GIF
recording, for the frames' times; FONT_DUMP the BIOS's fonts as
bios_font_dump writes them, for the lines the program prints on its screen.
Prints the first fault and exits 1, or exits 0.
"""
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageSequence

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
import screen_text  # noqa: E402

WIDTH, HEIGHT = 640, 480


def blank_text_screen(frame):
    """The text screen a mode set leaves: black but for the cursor's eight
    dots at the top left, on rows 13-14 of the 720 x 400 picture (16-17 of
    a GIF's 640 x 480), grey or, in its blink, black."""
    rows = (13, 15) if frame.size == (720, 400) else (16, 18)
    cursor = (0, rows[0], 8, rows[1])
    rest = frame.copy()
    rest.paste((0, 0, 0), cursor)
    if rest.getextrema() != ((0, 0), (0, 0), (0, 0)):
        return False
    return frame.crop(cursor).getcolors() in ([(16, (0, 0, 0))], [(16, (170, 170, 170))])


def frames(folder):
    """The frames of the program's pictures. A recording begins and ends on
    what the monitor shows before and after: the text screen (720 x 400),
    and before the last the frame the beam was drawing when closegraph
    changed the mode, black from that line down. Those are dropped here."""
    shown = [Image.open(p).convert("RGB") for p in sorted(Path(folder).glob("frame_*.png"))]
    shown = [frame for frame in shown if frame.size == (WIDTH, HEIGHT)]

    def ends_black(frame):
        return frame.crop((0, HEIGHT - 1, WIDTH, HEIGHT)).getextrema() == ((0, 0), (0, 0), (0, 0))

    while shown and ends_black(shown[-1]) and (len(shown) == 1 or not same(shown[-1], shown[-2])):
        shown.pop()
    return shown


def same(a, b):
    return ImageChops.difference(a, b).getbbox() is None


def fail(text):
    sys.exit(text)


# ---- dissolve ------------------------------------------------------------------


def differing_blocks(frame, picture, block):
    """One pixel a block: non-zero where the block differs from the picture's."""
    diff = ImageChops.difference(frame, picture).convert("L").point(lambda v: 255 if v else 0)
    return diff.reduce(block)


# The program's four console lines, one before the dissolves and one after
# each, go to character rows 0-3 as the teletype draws them, over the
# pictures: the comparisons leave those 64 lines out (a whole number of
# blocks of every size).
CONSOLE_LINES = 4 * screen_text.CELL_HEIGHT


def below_console(image):
    blanked = image.copy()
    blanked.paste((0, 0, 0), (0, 0, WIDTH, CONSOLE_LINES))
    return blanked


def dissolve(folder, day_path, night_path):
    shown = [below_console(frame) for frame in frames(folder)]
    day = below_console(Image.open(day_path).convert("RGB"))
    night = below_console(Image.open(night_path).convert("RGB"))
    black = Image.new("RGB", (WIDTH, HEIGHT))
    if not shown or not same(shown[-1], day):
        fail("the last frame is not the picture by day")
    # The frames that show each picture whole end the three dissolves.
    ends, looking_for = [], [day, night, day]
    for k, frame in enumerate(shown):
        if len(ends) < 3 and same(frame, looking_for[len(ends)]):
            ends.append(k)
    if len(ends) < 3:
        fail(f"only {len(ends)} of the three dissolves end on their picture")
    phases = [("day over black in 32 x 32", black, day, 32, 0, ends[0]),
              ("night over day in 16 x 16", day, night, 16, ends[0] + 1, ends[1]),
              ("day over night in 8 x 8", night, day, 8, ends[1] + 1, ends[2])]
    for name, old, new, block, first, end in phases:
        partly = 0
        count = (WIDTH // block) * (HEIGHT // block)
        for k in range(first, end):
            not_old = differing_blocks(shown[k], old, block).getdata()
            not_new = differing_blocks(shown[k], new, block).getdata()
            mixed = sum(1 for a, b in zip(not_old, not_new) if a and b)
            drawn = sum(1 for a, b in zip(not_old, not_new) if not b)
            if mixed > 1:
                fail(f"{name}: frame {k} shows {mixed} blocks that are neither picture (one may be under way)")
            if 0 < drawn < count:
                partly += 1
        if partly < 3:
            fail(f"{name}: {partly} frames show the dissolve partly drawn, wanted at least 3")


# ---- pan -----------------------------------------------------------------------


def pan(folder, positions):
    """The last frame is the view at (0, 0), the one before it at the far
    corner (End, then Home): together they cover the virtual screen but for
    two corners. Every frame after the drawing shows it at one of the
    positions, in order, and each of them."""
    shown = frames(folder)
    if len(shown) < 3:
        fail("too few frames")
    far = (1024 - WIDTH, 512 - HEIGHT)
    virtual = Image.new("RGBA", (1024, 512), (0, 0, 0, 0))
    virtual.paste(shown[-2].convert("RGBA"), far)
    corner = virtual.crop((far[0], far[1], WIDTH, HEIGHT))
    if not same(corner.convert("RGB"), shown[-1].crop((far[0], far[1], WIDTH, HEIGHT))):
        fail("the views at (0, 0) and at the far corner disagree where they overlap")
    virtual.paste(shown[-1].convert("RGBA"), (0, 0))
    start = next(k for k, f in enumerate(shown) if same(f, shown[-1]))

    def shows(frame, x, y):
        view = virtual.crop((x, y, x + WIDTH, y + HEIGHT))
        diff = ImageChops.difference(frame, view.convert("RGB")).convert("L")
        return ImageChops.multiply(diff, view.getchannel("A")).getbbox() is None

    at, seen = 0, [True] + [False] * (len(positions) - 1)
    for k in range(start + 1, len(shown)):
        match = at
        while match < len(positions) and not shows(shown[k], *positions[match]):
            match += 1
        if match == len(positions):
            fail(f"frame {k} shows none of the positions from {positions[at]} on")
        at, seen[match] = match, True
    missing = [p for p, s in zip(positions, seen) if not s]
    if missing:
        fail(f"never shown: {missing}")


# ---- scroll --------------------------------------------------------------------

WINDOW = (160, 160, 320, 144)  # x, y, width, height
STRIP_Y, STRIP_H, PERIOD = 400, 61, 400
BACKGROUND = (0, 0, 170)


def scroll(folder, day_path, sheet_path):
    """Every frame once the screen is set up shows the window on the
    landscape from some line t on and the strip from some sheet column u on,
    t and u never going back, both moving over the run: never a torn step."""
    shown = frames(folder)
    day = Image.open(day_path).convert("RGB")
    sheet = Image.open(sheet_path).convert("RGB")
    wx, wy, ww, wh = WINDOW
    lines = Image.new("RGB", (ww, 2 * HEIGHT))
    for copy in range(2):
        lines.paste(day.crop((wx, 0, wx + ww, HEIGHT)), (0, copy * HEIGHT))
    row = Image.new("RGB", (PERIOD, STRIP_H), BACKGROUND)
    row.paste(sheet.crop((0, 0, min(sheet.width, PERIOD), STRIP_H)), (0, 0))
    strip = Image.new("RGB", (3 * PERIOD, STRIP_H))
    for copy in range(3):
        strip.paste(row, (copy * PERIOD, 0))

    def window_at(frame, t):
        return same(frame.crop((wx, wy, wx + ww, wy + wh)), lines.crop((0, t, ww, t + wh)))

    def strip_at(frame, u):
        return same(frame.crop((0, STRIP_Y, WIDTH, STRIP_Y + STRIP_H)), strip.crop((u, 0, u + WIDTH, STRIP_H)))

    start = next((k for k, f in enumerate(shown) if window_at(f, 0) and strip_at(f, 0)), None)
    if start is None:
        fail("no frame shows the window and the strip as they start")
    above = Image.new("RGB", (WIDTH, wy - 8), BACKGROUND)
    t, u = 0, 0
    for k in range(start + 1, len(shown)):
        frame = shown[k]
        nt = next((c for c in range(t, t + 3) if window_at(frame, c % HEIGHT)), None)
        nu = next((c for c in range(u, u + 24, 8) if strip_at(frame, c % PERIOD)), None)
        if nt is None:
            fail(f"frame {k}: the window shows no landscape line from {t} on")
        if nu is None:
            fail(f"frame {k}: the strip shows no sheet column from {u} on")
        if not same(frame.crop((0, 0, WIDTH, wy - 8)), above):
            fail(f"frame {k}: the background above the window changed")
        t, u = nt, nu
    if t < 20 or u < 160:
        fail(f"the window moved {t} lines and the strip {u} columns: too little")


# ---- detect --------------------------------------------------------------------

# The mode's palette registers as the BIOS sets them, and the 64 colours it
# loads into the DAC: bits 0-2 blue, green and red at 2/3 of full, bits 3-5
# the same at 1/3 (6-bit levels 42 and 21, 170 and 85 on 8 bits).
PALETTE = [0, 1, 2, 3, 4, 5, 0x14, 7] + list(range(0x38, 0x40))
MASKS = [0xFF, 0x07, 0x03, 0x01]
STEP_MS = 9 * 65536 / 1193182 * 1000  # nine ticks of the timer's 1,193,182 / 65,536 Hz
STEPS = 20  # 180 ticks


def dac_colour(index):
    def level(bit):
        return 170 * (index >> bit & 1) + 85 * (index >> (bit + 3) & 1)
    return (level(2), level(1), level(0))


def bars_through(mask):
    """The sixteen bars, 40 pixels wide, each pixel's DAC index ANDed with the PEL mask."""
    image = Image.new("RGB", (WIDTH, HEIGHT))
    for c in range(16):
        image.paste(dac_colour(PALETTE[c] & mask), (40 * c, 0, 40 * c + 40, HEIGHT))
    return image


# What the program prints after the bars, on rows 1 and 2 where the teletype
# puts them (its line before the bars, on row 0, the bars paint over).
PRINTED = [(1, 0, b"Every 9 ticks the PEL mask lets fewer bits through; 180 ticks end it."),
           (2, 0, b"Press a key to end the program.")]


def bars_and_lines(mask, glyphs):
    """The bars through the mask with the printed lines over them: their
    glyphs in colour 7, the cells' other dots colour 0, through the mask too."""
    return screen_text.with_lines(bars_through(mask), glyphs, PRINTED,
                                  dac_colour(PALETTE[7] & mask), dac_colour(PALETTE[0] & mask))


def detect(gif_path, font_path, key_ms=None):
    """Once the bars are drawn every frame shows them through one of the
    masks, with the lines printed after them, in their order; each mask after
    the first lasts nine ticks; the run ends on the black text screen nine
    ticks after the twentieth mask began, or at the key (within two frames
    of it) before that."""
    shown, t = [], 0
    for frame in ImageSequence.Iterator(Image.open(gif_path)):
        shown.append((t, frame.convert("RGB")))
        t += frame.info["duration"]
    glyphs = screen_text.load_glyphs(font_path)
    models = [bars_and_lines(m, glyphs) for m in MASKS]
    start = next((k for k, (_, f) in enumerate(shown) if same(f, models[0])), None)
    if start is None:
        fail("no frame shows the sixteen bars in their own colours with the printed lines")
    end, last = shown[-1]
    if not blank_text_screen(last):
        fail("the run does not end on the text screen")
    changes = []  # (ms, index into MASKS)
    for t, frame in shown[start:-1]:
        m = next((i for i, model in enumerate(models) if same(frame, model)), None)
        if m is None:
            fail(f"the frame at {t} ms shows the bars through none of the masks")
        if not changes or changes[-1][1] != m:
            changes.append((t, m))
    order = [m for _, m in changes]
    if order != [k % len(MASKS) for k in range(len(order))]:
        fail(f"the masks came in the order {[hex(MASKS[m]) for m in order]}")
    if key_ms is None and len(order) != STEPS:
        fail(f"{len(order)} masks shown before the end, wanted {STEPS}")
    times = [t for t, _ in changes[1:]] + ([end] if key_ms is None else [])
    for a, b in zip(times, times[1:]):
        if abs(b - a - STEP_MS) > 30:
            fail(f"a mask shown from {a} to {b} ms, wanted nine ticks ({STEP_MS:.0f} ms)")
    if key_ms is not None and abs(end - key_ms) > 40:
        fail(f"the run ended at {end} ms, the key came at {key_ms}")


if __name__ == "__main__":
    command, folder, *rest = sys.argv[1:]
    if command == "dissolve":
        dissolve(folder, *rest)
    elif command == "pan":
        pan(folder, [tuple(int(v) for v in p.split(",")) for p in rest])
    elif command == "scroll":
        scroll(folder, *rest)
    elif command == "detect":
        detect(folder, rest[0], *(int(v) for v in rest[1:]))
    else:
        fail(f"unknown check {command}")
