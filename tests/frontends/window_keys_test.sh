#!/bin/bash
# The window as a user handles it, under Xvfb with a window manager (evilwm),
# on the test card: the title names the program; Alt+Enter makes the window
# full screen, the picture twice its size in exact 2 x 2 blocks between black
# bars, and back; resized to between 1x and 2x it shows the largest picture of
# the 4:3 aspect, centred; Ctrl+F5 and Print Screen save the emulated screen
# as PNG files in the working folder under new numbers and say so on stderr,
# full screen too. None of these keys reaches the program, which a key ends.
# Usage: window_keys_test.sh BIN_DIR DATA_DIR
set -u
demo=$(cd "$1" && pwd)/guide_platform_demo  # run from another folder

source "$(dirname "$0")/../support/xvfb.sh"
need "$demo" xdotool xwd convert cmp
command -v evilwm >/dev/null || { echo "evilwm (a window manager) is not installed"; exit 77; }
start_xvfb "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log" 2>/dev/null)"
# Full screen is the window manager's to grant (EWMH); once it runs it
# answers for the desktops.
evilwm >"$work/wm.log" 2>&1 &
for _ in $(seq 50); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done
xdotool get_desktop >/dev/null 2>&1 || fail "the window manager did not start: $(cat "$work/wm.log")"

# The card at 1x, from a headless run: made whole at the retrace on a bus
# that costs no time, the first frame is the whole card.
VGAPC_FRONTEND=headless VGAPC_BUS=instant VGAPC_SCANOUT=frame VGAPC_RECORD="$work/headless" \
    VGAPC_SECONDS=1 "$demo" >/dev/null || fail "the headless run ended with status $?"
card=$work/headless/frame_0000000.png
[ -f "$card" ] || fail "the headless run presented no frame"
convert "$card" -depth 8 "rgb:$work/card.rgb" || fail "cannot read $card"
# Full screen on the 1280 x 1024 desktop: 2x, each pixel a 2 x 2 block, bars above and below.
convert -size 1280x1024 xc:black \( "$card" -filter point -resize 200% \) -geometry +0+32 \
    -composite -depth 8 "rgb:$work/full.rgb" || fail "cannot make the full-screen picture"

mkdir "$work/shots" && echo "an earlier shot" >"$work/shots/GUIDE_PLATFORM_DEMO-0001.png"
(cd "$work/shots" && exec env VGAPC_FRONTEND=window VGAPC_SCALE=1 "$demo" >"$work/out" 2>"$work/err") &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^GUIDE_PLATFORM_DEMO$' | head -n 1)
[ -n "$window" ] || fail "no window titled GUIDE_PLATFORM_DEMO appeared: $(cat "$work/err")"

# capture W H: the window's client area, once it is W x H, in $work/got.rgb.
capture() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && xwd -root -silent >"$work/root.xwd" &&
        convert "$work/root.xwd" -crop "$1x$2+$X+$Y" +repage -depth 8 "rgb:$work/got.rgb"
}

# shows W H EXPECTED.rgb: the client area comes to be W x H and EXPECTED.
shows() {
    for _ in $(seq 50); do
        capture "$1" "$2" && cmp -s "$work/got.rgb" "$3" && return 0
        sleep 0.2
    done
    convert "$work/root.xwd" "$work/desktop.png" 2>/dev/null
    fail "the window (${WIDTH}x$HEIGHT at $X,$Y) does not show $(basename "$3") at $1 x $2;" \
         "the desktop is in $(keep_for_inspection "$work/desktop.png")"
}

press() {
    xdotool windowfocus --sync "$window" && xdotool key "$1" || fail "cannot type $1"
    kill -0 $program_pid 2>/dev/null || fail "$1 reached the program: it ended"
}

# shot N KEY: KEY saves the screen as GUIDE_PLATFORM_DEMO-000N.png, the card, and says where.
shot() {
    local file=$work/shots/GUIDE_PLATFORM_DEMO-000$1.png
    press "$2"
    for _ in $(seq 50); do [ -s "$file" ] && grep -qF "$file" "$work/err" && break; sleep 0.1; done
    grep -qxF "guide_platform_demo: screenshot saved in $file" "$work/err" ||
        fail "$2: no line on stderr for $file: $(cat "$work/err")"
    convert "$file" -depth 8 "rgb:$work/shot.rgb" && cmp -s "$work/shot.rgb" "$work/card.rgb" ||
        fail "$2: $file is not the emulated screen (kept in $(keep_for_inspection "$file"))"
}

shows 640 480 "$work/card.rgb"
press alt+Return
shows 1280 1024 "$work/full.rgb"
shot 2 ctrl+F5
press alt+Return
shows 640 480 "$work/card.rgb"
shot 3 Print
[ "$(cat "$work/shots/GUIDE_PLATFORM_DEMO-0001.png")" = "an earlier shot" ] || fail "an earlier shot was overwritten"

# 1000 x 700: the picture 933 x 700 from x = 33, nearest pixels of the card
# between black bars: its yellow edge (FFFF55) on both sides, at the top and
# the bottom, and no colour but the card's 16.
xdotool windowmove "$window" 0 0 && xdotool windowsize "$window" 1000 700  # all on the desktop
edges() {
    convert -size 1000x700 -depth 8 "rgb:$work/got.rgb" -format \
        '%[hex:p{32,350}] %[hex:p{33,350}] %[hex:p{965,350}] %[hex:p{966,350}] %[hex:p{500,0}] %[hex:p{500,699}] %k' \
        info: 2>/dev/null
}
wanted="000000 FFFF55 FFFF55 000000 FFFF55 FFFF55 16"
for _ in $(seq 50); do
    capture 1000 700 && [ "$(edges)" = "$wanted" ] && break
    sleep 0.2
done
got=$(edges)
if [ "$got" != "$wanted" ]; then
    convert -size 1000x700 -depth 8 "rgb:$work/got.rgb" "$work/resized.png" 2>/dev/null
    fail "resized to 1000 x 700 (now ${WIDTH}x$HEIGHT): '$got', wanted '$wanted' (kept in $(keep_for_inspection "$work/resized.png"))"
fi

ends_on_key $program_pid "$window" Escape
echo "PASS: title, full screen and back, resized, screenshots; no host key reached the program"
