#!/bin/bash
# The guide's pan in a real SDL window under Xvfb, driven with xdotool: once
# the virtual screen is drawn, eight presses of the right arrow and three of
# the down arrow move the picture 8 pixels left and 3 up to the pixel, End
# shows the far corner of the 1024 x 512 screen, Home the first view again,
# in the X server's screenshots; Esc ends the program with status 0.
# Usage: pan_window_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
program=$bin/guide_pan
python=/usr/bin/python3

source "$(dirname "$0")/../support/xvfb.sh"
need "$program" xdotool xwd convert "$python"
start_xvfb "$work" || fail "Xvfb did not start"

VGAPC_FRONTEND=window VGAPC_SCALE=1 "$program" >"$work/console.txt" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^GUIDE_PAN$' | head -n 1)
[ -n "$window" ] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool windowfocus --sync "$window"

shot() {
    xwd -root -silent >"$work/root.xwd" && convert "$work/root.xwd" -crop "640x480+$X+$Y" +repage "$work/$1.png"
}

# Two screenshots alike, the view still: the drawing has ended (it takes
# about a second and a half on the ISA bus).
still=no
for _ in $(seq 40); do
    sleep 0.5
    shot a && sleep 0.3 && shot b || fail "no screenshot"
    cmp -s <(convert "$work/a.png" rgb:-) <(convert "$work/b.png" rgb:-) && { still=yes; break; }
done
[ $still = yes ] || fail "the virtual screen is still being drawn after 20 s"
shot first

for _ in $(seq 8); do xdotool key Right; done
for _ in $(seq 3); do xdotool key Down; done
sleep 1
shot moved
xdotool key End
sleep 0.5
shot corner
xdotool key Home
sleep 0.5
shot home

"$python" - "$work" <<'PY' || fail "the screenshots do not show the pan (kept in $(keep_for_inspection "$work"/*.png))"
import sys
from PIL import Image, ImageChops
work = sys.argv[1]
first, moved, corner, home = (Image.open(f"{work}/{n}.png").convert("RGB")
                              for n in ("first", "moved", "corner", "home"))
def same(a, b):
    return ImageChops.difference(a, b).getbbox() is None
assert same(moved.crop((0, 0, 632, 477)), first.crop((8, 3, 640, 480))), "moved is not first 8 left and 3 up"
assert not same(moved, first), "the view did not move"
# The far corner: (384, 32); where it overlaps the first view the two agree.
assert same(corner.crop((0, 0, 256, 448)), first.crop((384, 32, 640, 480))), "End is not the view from (384, 32)"
assert same(home, first), "Home is not the first view"
PY

ends_on_key $program_pid "$window" Escape
echo "PASS: the arrows pan to the pixel, End and Home reach the corners, Esc ends it"
