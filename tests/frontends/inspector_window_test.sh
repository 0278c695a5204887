#!/bin/bash
# The window's inspector as a user works it, under Xvfb. On a program whose
# every DAC entry has a colour of its own: Ctrl+F12 opens the inspector's
# window beside the picture's, which keeps its size; Ctrl+F5 in it saves what
# it shows, and the window shows that screenshot; each palette swatch is the
# colour of the DAC entry the palette register leads to and each DAC swatch
# its entry's colour, as the program set them and as VGAPC_INSPECT's JSON has
# them; keys typed into it do not reach the program; closed by another
# client, it goes and the program runs on. On raster bars, which change every
# frame and so are presented and recorded every frame: Ctrl+F11 stops the
# frames, each Ctrl+F10 and each click on Step lets exactly one through, the
# title says the program is paused, and Ctrl+F11 lets it run again at its
# pace, without the frames of the time paused in a burst. Paused, both windows
# destroyed by another client end the run with status 0.
# Usage: inspector_window_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
palette=$bin/../tests/palette_program
bars=$bin/guide_raster_bars
layout=$bin/../tests/inspector_layout_dump
python=/usr/bin/python3

source "$(dirname "$0")/../support/xvfb.sh"
need "$palette" xdotool xwd convert
need "$bars"
[ -x "$layout" ] || fail "missing $layout"
"$python" -c 'import PIL' 2>/dev/null || { echo "Pillow is not installed"; exit 77; }
start_xvfb "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log" 2>/dev/null)"
"$layout" >"$work/layout" || fail "the layout dump failed"

# window TITLE: the id of the window of that title, once it is there.
window() { timeout 20 xdotool search --sync --name "^$1\$" | head -n 1; }

press() {
    xdotool windowfocus --sync "$1" && xdotool key "$2" || fail "cannot type $2"
    kill -0 $program_pid 2>/dev/null || fail "$2 ended the program"
}

# The palette program, its snapshot of the DAC at 1 s.
mkdir "$work/shots"
(cd "$work/shots" && exec env VGAPC_FRONTEND=window VGAPC_SCALE=1 \
    VGAPC_INSPECT="1000:$work/snapshot.json" "$palette" >"$work/out" 2>"$work/err") &
program_pid=$!
picture=$(window PALETTE_PROGRAM)
[ -n "$picture" ] || fail "no window appeared: $(cat "$work/err")"
for _ in $(seq 100); do [ -s "$work/snapshot.json" ] && break; sleep 0.1; done
[ -s "$work/snapshot.json" ] || fail "no snapshot at 1 s: $(cat "$work/err")"

press "$picture" ctrl+F12
inspector=$(window "PALETTE_PROGRAM inspector")
[ -n "$inspector" ] || fail "Ctrl+F12 opened no inspector"
eval "$(xdotool getwindowgeometry --shell "$picture")"
[ "$WIDTH x $HEIGHT" = "640 x 480" ] || fail "the picture's window became $WIDTH x $HEIGHT"
eval "$(xdotool getwindowgeometry --shell "$inspector")"
[ "$WIDTH x $HEIGHT" = "1280 x 960" ] || fail "the inspector is $WIDTH x $HEIGHT"

shot=$work/shots/PALETTE_PROGRAM-inspector-0001.png
press "$inspector" ctrl+F5
for _ in $(seq 50); do grep -qF "$shot" "$work/err" && break; sleep 0.1; done
grep -qxF "palette_program: screenshot saved in $shot" "$work/err" ||
    fail "no line for the inspector's screenshot: $(cat "$work/err")"
# What the window shows is its screenshot (the program stands still, so
# every frame's inspector is alike but for its frame and time: both from the
# same moment, taken while paused).
press "$inspector" ctrl+F11
sleep 0.5
press "$inspector" ctrl+F5
paused_shot=$work/shots/PALETTE_PROGRAM-inspector-0002.png
for _ in $(seq 50); do [ -s "$paused_shot" ] && break; sleep 0.1; done
eval "$(xdotool getwindowgeometry --shell "$inspector")"
xwd -root -silent >"$work/root.xwd" &&
    convert "$work/root.xwd" -crop "1280x960+$X+$Y" +repage -depth 8 "rgb:$work/window.rgb" &&
    convert "$paused_shot" -depth 8 "rgb:$work/shot.rgb" || fail "cannot read the pictures"
cmp -s "$work/window.rgb" "$work/shot.rgb" ||
    fail "the window does not show its screenshot (kept in $(keep_for_inspection "$paused_shot"))"

"$python" - "$shot" "$work/snapshot.json" "$work/layout" <<'PYTHON' ||
import json, sys
from PIL import Image
shot, snapshot, layout = Image.open(sys.argv[1]).convert("RGB"), json.load(open(sys.argv[2])), {}
for line in open(sys.argv[3]):
    name, index, x, y, w, h = line.split()
    layout[(name, int(index))] = (int(x), int(y), int(w), int(h))
widen = lambda v: v << 2 | v >> 4
# The DAC as the program set it; the palette register of colour c leads to 16 + 3c.
program_dac = [(widen(i % 64), widen(i // 4), widen(7 * i % 64)) for i in range(256)]
hex_rgb = lambda c: "#%02x%02x%02x" % c
assert [hex_rgb(c) for c in program_dac] == snapshot["dac"]["rgb"], "the JSON's DAC"
def swatch(name, index):
    x, y, w, h = layout[(name, index)]
    colours = {shot.getpixel((px, py)) for px in range(x, x + w) for py in range(y, y + h)}
    assert len(colours) == 1, (name, index, colours)
    return colours.pop()
for c in range(16):
    assert snapshot["palette"][c]["dacIndex"] == 16 + 3 * c, snapshot["palette"][c]
    assert swatch("palette", c) == program_dac[16 + 3 * c], c
for i in range(256):
    assert swatch("dac", i) == program_dac[i], i
PYTHON
    fail "the swatches are not the DAC's colours (kept in $(keep_for_inspection "$shot"))"

# Keys typed into the inspector are its own; the program's key is still to come.
press "$inspector" ctrl+F11
press "$inspector" space
press "$inspector" Page_Down
sleep 0.5
grep -q "key" "$work/out" && fail "a key reached the program"
xdotool windowclose "$inspector" 2>/dev/null
for _ in $(seq 50); do xdotool search --name "^PALETTE_PROGRAM inspector\$" >/dev/null || break; sleep 0.1; done
xdotool search --name "^PALETTE_PROGRAM inspector\$" >/dev/null && fail "the inspector stayed"
ends_on_key $program_pid "$picture" space

# Raster bars, each frame recorded; nothing inspected.
(cd "$work" && exec env VGAPC_FRONTEND=window VGAPC_SCALE=1 VGAPC_RECORD="$work/frames" \
    "$bars" >"$work/out" 2>"$work/err") &
program_pid=$!
picture=$(window GUIDE_RASTER_BARS)
[ -n "$picture" ] || fail "no window appeared: $(cat "$work/err")"
# The frames written so far, in the folder the recording fills until it is complete.
frames() { ls "$work"/.frames.unfinished-*/frame_*.png 2>/dev/null | wc -l; }
# frames_settle: the count once it has stayed the same for a second and a
# half (a loaded machine under the sanitizers can take half a second a frame).
frames_settle() {
    local before after still=0
    after=$(frames)
    while [ $still -lt 3 ]; do
        sleep 0.5
        before=$after
        after=$(frames)
        if [ "$before" = "$after" ]; then still=$((still + 1)); else still=0; fi
    done
    echo "$after"
}
# frames_reach N: the settled count, once there are N frames or 20 s went by.
frames_reach() {
    for _ in $(seq 200); do [ "$(frames)" -ge "$1" ] && break; sleep 0.1; done
    frames_settle
}
paused_title='^GUIDE_RASTER_BARS \(paused\)$'
sleep 1
press "$picture" ctrl+F11
paused=$(frames_settle)
sleep 1
[ "$(frames)" = "$paused" ] || fail "frames went on while paused: $paused, then $(frames)"
xdotool search --name "$paused_title" >/dev/null || fail "the title does not say paused"
for step in 1 2 3; do
    press "$(xdotool search --name "$paused_title" | head -n 1)" ctrl+F10
    [ "$(frames_reach $((paused + step)))" = $((paused + step)) ] ||
        fail "step $step: $(frames) frames, not $((paused + step))"
done
# The Step button of the inspector's window.
paused_window=$(xdotool search --name "$paused_title" | head -n 1)
press "$paused_window" ctrl+F12
inspector=$(window "GUIDE_RASTER_BARS inspector")
[ -n "$inspector" ] || fail "no inspector while paused"
read -r _ _ bx by bw bh < <(grep "^button 1 " "$work/layout")
timeout 20 xdotool search --sync --onlyvisible --name "^GUIDE_RASTER_BARS inspector\$" >/dev/null
eval "$(xdotool getwindowgeometry --shell "$inspector")"
# The pointer over the button first, so that the window has it when the click comes.
xdotool mousemove $((X + bx + bw / 2)) $((Y + by + bh / 2)) && sleep 0.3 && xdotool click 1
[ "$(frames_reach $((paused + 4)))" = $((paused + 4)) ] ||
    fail "the Step button: $(frames) frames, not $((paused + 4))"
sleep 2
before=$(frames)
press "$inspector" ctrl+F11
for _ in $(seq 200); do [ "$(frames)" -gt "$before" ] && break; sleep 0.1; done
sleep 0.5
after=$(frames)
# Paused for seconds: a burst would record more than a hundred frames at once.
[ $((after - before)) -gt 0 ] && [ $((after - before)) -lt 60 ] ||
    fail "resumed: $((after - before)) frames in half a second"
xdotool search --name "^GUIDE_RASTER_BARS\$" >/dev/null || fail "the title still says paused"
ends_on_key $program_pid "$picture" space

# Paused, both windows destroyed by another client, the inspector's first:
# the run ends as a closed window's does.
(cd "$work" && exec env VGAPC_FRONTEND=window VGAPC_SCALE=1 "$palette" >"$work/out" 2>"$work/err") &
program_pid=$!
picture=$(window PALETTE_PROGRAM)
[ -n "$picture" ] || fail "no window appeared: $(cat "$work/err")"
press "$picture" ctrl+F12
inspector=$(window "PALETTE_PROGRAM inspector")
[ -n "$inspector" ] || fail "Ctrl+F12 opened no inspector"
press "$picture" ctrl+F11
timeout 20 xdotool search --sync --name '^PALETTE_PROGRAM \(paused\)$' >/dev/null ||
    fail "the title does not say paused"
xdotool windowclose "$inspector"
sleep 0.5
kill -0 $program_pid 2>/dev/null || fail "destroying the inspector ended the run: $(cat "$work/err")"
xdotool windowclose "$picture"
exit_status $program_pid
status=$?
program_pid=""
[ $status = 0 ] || fail "destroyed while paused, the run ended with status $status: $(cat "$work/err")"
echo "PASS: the inspector's window, its swatches, its screenshot, pause, step and resume"
