#!/bin/bash
# The guide's detect in a real SDL window under Xvfb: once its bars are
# drawn, the X server's screenshot shows the two lines it printed after them
# on character rows 1 and 2, where the video BIOS's teletype put them, each
# cell the BIOS's 8 x 16 glyph (bios_font_dump) in the console's colour 7
# through the PEL mask of the moment and its other dots black, as the model
# draws them (not read back as text), and row 0, whose line the bars painted
# over, the bars alone; a key ends it with status 0, and the window's
# recording ends on the text screen closegraph leaves.
# Usage: detect_window_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
program=$bin/guide_detect
python=/usr/bin/python3

source "$(dirname "$0")/../support/xvfb.sh"
need "$program" xdotool xwd convert "$python"
"$python" -c 'import PIL' 2>/dev/null || { echo "Pillow is not installed"; exit 77; }
start_xvfb "$work" || fail "Xvfb did not start"
"$bin/../tests/bios_font_dump" >"$work/font.bin" || fail "no dump of the BIOS's font"

VGAPC_FRONTEND=window VGAPC_SCALE=1 VGAPC_RECORD="$work/window.gif" "$program" >"$work/console.txt" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^GUIDE_DETECT$' | head -n 1)
[ -n "$window" ] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool windowfocus --sync "$window"

shot() {
    xwd -root -silent >"$work/root.xwd" && convert "$work/root.xwd" -crop "640x480+$X+$Y" +repage "$work/shot.png"
}

check_shot() {
    "$python" - "$work/shot.png" "$work/font.bin" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
sys.path.insert(0, sys.argv[3] + "/../support")
from PIL import Image
import example_frames
import screen_text

shot = Image.open(sys.argv[1]).convert("RGB")
glyphs = screen_text.load_glyphs(sys.argv[2])
for mask in example_frames.MASKS:
    model = example_frames.bars_and_lines(mask, glyphs)
    if screen_text.first_difference(shot.crop((0, 0, 640, 48)), model.crop((0, 0, 640, 48))) is None:
        sys.exit(0)
sys.exit("rows 0-2 are the bars with the printed lines through none of the masks")
PY
}

# The bars take about a second and a half on the ISA bus; the lines follow.
shown=no
for _ in $(seq 40); do
    sleep 0.3
    shot || fail "no screenshot"
    check_shot 2>"$work/check.txt" && { shown=yes; break; }
done
[ $shown = yes ] ||
    fail "$(tail -n 1 "$work/check.txt") (kept in $(keep_for_inspection "$work/shot.png"))"

ends_on_key $program_pid "$window" space
"$python" - "$work/window.gif" "$(dirname "$0")" <<'PY' || fail "the window's recording does not end on the text screen"
import sys
sys.path.insert(0, sys.argv[2])
from PIL import Image, ImageSequence
import example_frames
frames = [f.convert("RGB") for f in ImageSequence.Iterator(Image.open(sys.argv[1]))]
assert example_frames.blank_text_screen(frames[-1])
PY
echo "PASS: the window shows the lines where the teletype put them; a key ended it on the text screen"
