#!/bin/bash
# The cursor example in a real SDL window under Xvfb, driven with xdotool:
# after the pointer moves over the window, the X server's screenshot shows
# the arrow composed, (background AND mask) OR mask, at the matching screen
# position and the background back where it was; a click leaves a dot in the
# chosen colour; a key ends the program with status 0. The arrow's masks are
# read from its PCX file with netpbm's pcxtoppm.
# Usage: cursor_paint_window_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
program=$bin/guide_cursor_paint
arrow=$(dirname "$0")/../../examples/cursors/arrow.pcx
python=/usr/bin/python3

source "$(dirname "$0")/../support/xvfb.sh"
need "$program" xdotool xwd convert pcxtoppm "$python"
start_xvfb "$work" || fail "Xvfb did not start"
pcxtoppm "$arrow" >"$work/arrow.ppm" || fail "pcxtoppm cannot read $arrow"

VGAPC_FRONTEND=window VGAPC_SCALE=1 "$program" >"$work/console.txt" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^GUIDE_CURSOR_PAINT$' | head -n 1)
[ -n "$window" ] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The pointer to screen position ($1, $2), then a screenshot of the window as $3.png.
move_and_shoot() {
    xdotool mousemove $((X + $1)) $((Y + $2)) && sleep 0.3 &&
        xwd -root -silent >"$work/root.xwd" &&
        convert "$work/root.xwd" -crop "640x480+$X+$Y" +repage "$work/$3.png"
}

# Checks: screenshots and what each must show; prints the first fault.
check() {
    "$python" - "$work" "$@" <<'PY'
import sys
from PIL import Image
work, *steps = sys.argv[1:]
colours = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
index = {c: i for i, c in enumerate(colours)}
picture = Image.open(f"{work}/arrow.ppm").convert("RGB")
w, h = picture.size[0] // 2, picture.size[1]
and_mask = [[index[picture.getpixel((x, y))] for x in range(w)] for y in range(h)]
or_mask = [[index[picture.getpixel((w + x, y))] for x in range(w)] for y in range(h)]

def shot(name):
    image = Image.open(f"{work}/{name}.png").convert("RGB")
    pixels = image.load()
    return lambda x, y: index.get(pixels[x, y], -1)

def composed(screen, background, px, py):
    """The arrow's hot spot (0, 0) on (px, py) over the background."""
    for y in range(h):
        for x in range(w):
            want = (background(px + x, py + y) & and_mask[y][x]) | or_mask[y][x]
            if screen(px + x, py + y) != want:
                return f"({px + x}, {py + y}) is {screen(px + x, py + y)}, not {want}"
    return None

# Step: "cursor SHOT BACKGROUND X Y" or "dot SHOT X Y COLOUR".
for step in steps:
    kind, *args = step.split()
    if kind == "cursor":
        screen, background, px, py = shot(args[0]), shot(args[1]), int(args[2]), int(args[3])
        fault = composed(screen, background, px, py)
        if fault:
            sys.exit(f"{args[0]}: the arrow at ({px}, {py}) over {args[1]}: {fault}")
    else:
        screen, px, py, colour = shot(args[0]), int(args[1]), int(args[2]), int(args[3])
        for y in range(py - 2, py + 3):
            for x in range(px - 2, px + 3):
                if screen(x, y) != colour:
                    sys.exit(f"{args[0]}: ({x}, {y}) is {screen(x, y)}, not the dot's colour {colour}")
PY
}

# A: the cursor over the landscape; B: moved on, A shows the background again.
shown=no
for _ in $(seq 20); do
    move_and_shoot 100 150 a && move_and_shoot 400 300 b || fail "no screenshot"
    check "cursor a b 100 150" "cursor b a 400 300" 2>"$work/check.txt" && { shown=yes; break; }
done
if [ $shown != yes ]; then
    kept=$(keep_for_inspection "$work"/a.png "$work"/b.png)
    fail "$(tail -n 1 "$work/check.txt") (screenshots kept in $kept)"
fi

# A click paints a yellow dot at the hot spot; moved away, the cursor leaves it there.
xdotool click 1 && sleep 0.3
move_and_shoot 200 400 c || fail "no screenshot"
if ! check "dot c 400 300 14" "cursor c b 200 400" 2>"$work/check.txt"; then
    kept=$(keep_for_inspection "$work"/b.png "$work"/c.png)
    fail "$(tail -n 1 "$work/check.txt") (screenshots kept in $kept)"
fi

ends_on_key $program_pid "$window" space
echo "PASS: the arrow follows the pointer over the background, a click leaves a dot, a key ends it"
