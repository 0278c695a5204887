#!/bin/bash
# The test card in a real SDL window under Xvfb: the window's 640 x 480 client
# area, read back from the X server, matches pixel for pixel the picture the
# same program records headless, and a key typed into the window ends the
# program with status 0.
# Usage: window_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
demo=$bin/guide_platform_demo

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
for tool in xdotool xwd convert cmp; do
    command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done
[ -x "$demo" ] || { echo "missing $demo"; exit 1; }

source "$(dirname "$0")/../support/xvfb.sh"
fail() { echo "FAIL: $*"; exit 1; }
start_xvfb "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log" 2>/dev/null)"

# The reference: the same program, headless, recorded as PNGs; Esc after 1 s.
# With no bus time and the picture made whole at the retrace, the first frame
# is the whole card (the last is the text screen the program returns to).
VGAPC_FRONTEND=headless VGAPC_BUS=instant VGAPC_SCANOUT=frame VGAPC_RECORD="$work/headless" \
    VGAPC_SECONDS=1 "$demo" >/dev/null || fail "headless run ended with status $?"
reference=$(ls "$work"/headless/frame_*.png 2>/dev/null | head -n 1)
[ -n "$reference" ] || fail "the headless run presented no frame"
convert "$reference" -depth 8 "rgb:$work/reference.rgb" || fail "cannot read $reference"

VGAPC_FRONTEND=window VGAPC_SCALE=1 "$demo" >/dev/null &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^GUIDE_PLATFORM_DEMO$' | head -n 1)
[ -n "$window" ] || fail "no window appeared"

# The client area, as the X server holds it; the first frame may take a moment.
matched=no
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ]; then
        xwd -root -silent >"$work/root.xwd" &&
            convert "$work/root.xwd" -crop "640x480+$X+$Y" +repage -depth 8 "rgb:$work/window.rgb" &&
            cmp -s "$work/window.rgb" "$work/reference.rgb" && { matched=yes; break; }
    fi
    sleep 0.2
done
if [ $matched != yes ]; then
    convert "$work/root.xwd" "$work/screenshot.png" 2>/dev/null
    kept=$(keep_for_inspection "$work/screenshot.png")
    fail "the window (${WIDTH}x$HEIGHT at $X,$Y) does not show the headless picture;" \
         "screenshot in $kept"
fi

end_with_key $program_pid "$window" Escape
status=$?
program_pid=""
[ $status = 124 ] && fail "the program did not end on the key"
[ $status = 0 ] || fail "the program ended with status $status"
echo "PASS: the window shows the headless picture pixel for pixel; the key ended the program"
