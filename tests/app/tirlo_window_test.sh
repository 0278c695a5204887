#!/bin/bash
# TIRLO in a real SDL window under Xvfb: screenshots taken from the X server
# show the top at (280, 180) in the default palette's blue, light blue, red,
# light red and black, it moves between two screenshots, and a key typed with
# xdotool ends the program with status 0 after the fade; the window's GIF
# recording ends on the text screen closegraph leaves (blank, the cursor at
# the top left, on rows 16-17 of the GIF's 640 x 480), after the fade.
# Usage: tirlo_window_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
tirlo=$bin/tirlo
python=/usr/bin/python3

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
for tool in xdotool xwd convert; do
    command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done
[ -x "$tirlo" ] || { echo "missing $tirlo"; exit 1; }

source "$(dirname "$0")/../support/xvfb.sh"
fail() { echo "FAIL: $*"; exit 1; }

start_xvfb "$work" || fail "Xvfb did not start"

VGAPC_FRONTEND=window VGAPC_SCALE=1 VGAPC_RECORD="$work/window.gif" "$tirlo" >"$work/console.txt" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^TIRLO$' | head -n 1)
[ -n "$window" ] || fail "no window appeared"
shot() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xwd -root -silent >"$work/root.xwd" &&
        convert "$work/root.xwd" -crop "640x480+$X+$Y" +repage "$work/$1.png"
}

# Blue ground, light blue grid, red, light red and black; all black around the frame.
check_shots() {
    "$python" - "$work/first.png" "$work/second.png" <<'PY'
import sys
from PIL import Image
first, second = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
palette = {(0, 0, 170), (85, 85, 255), (170, 0, 0), (255, 85, 85), (0, 0, 0)}
box = (280, 180, 346, 241)
for shot in (first, second):
    inside = set(shot.crop(box).getdata())
    assert inside <= palette, f"colours not of the top: {inside - palette}"
    assert {(0, 0, 170), (85, 85, 255), (170, 0, 0), (255, 85, 85)} <= inside, f"colours missing: {inside}"
    everything = shot.copy()
    everything.paste((0, 0, 0), box)
    assert set(everything.getdata()) == {(0, 0, 0)}, "something outside the frame"
assert list(first.crop(box).getdata()) != list(second.crop(box).getdata()), "the top does not turn"
PY
}

# The first frames may take a moment on a busy machine.
shown=no
for _ in $(seq 20); do
    sleep 0.3
    shot first && sleep 0.13 && shot second || fail "no screenshot"
    check_shots 2>"$work/check.txt" && { shown=yes; break; }
done
if [ $shown != yes ]; then
    kept=$(keep_for_inspection "$work"/first.png "$work"/second.png)
    fail "the screenshots do not show the top: $(tail -n 1 "$work/check.txt") (kept in $kept)"
fi

end_with_key $program_pid "$window" space
status=$?
program_pid=""
[ $status = 124 ] && fail "the program did not end on the key"
[ $status = 0 ] || fail "tirlo ended with status $status"
maxima=($(convert "$work/window.gif" -coalesce -fill black -draw 'rectangle 0,16 7,17' \
    -format '%[max] ' info:))
# The text screen's frames (its cursor's blink may present two) after the fade's.
text=0
while [ ${#maxima[@]} -gt 0 ] && [ "${maxima[-1]}" = 0 ]; do unset 'maxima[-1]'; text=$((text + 1)); done
[ $text -ge 1 ] && [ ${#maxima[@]} -ge 1 ] ||
    fail "the recording does not end on the text screen after the fade: the last brightest components ${maxima[*]: -3}"
echo "PASS: the top turns at (280, 180) in its five colours; a key ended it with status 0;" \
     "the recording ends black"
