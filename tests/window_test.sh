#!/bin/bash
# The test card in a real SDL window under Xvfb: the window's 640 x 480 client
# area, read back from the X server, matches pixel for pixel the picture the
# same program records headless, and a key typed into the window ends the
# program with status 0.
# Usage: window_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
demo=$bin/platform_demo

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
for tool in xdotool xwd convert cmp; do
    command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done
[ -x "$demo" ] || { echo "missing $demo"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# In a sanitizer build: the session bus library that SDL loads keeps a
# buffer to the end of the process, which is not ours to free.
echo "leak:libdbus-1.so" >"$work/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp:print_suppressions=0"

# The reference: the same program, headless, recorded as PNGs; Esc after 1 s.
VGAPC_FRONTEND=headless VGAPC_RECORD="$work/headless" VGAPC_SECONDS=1 "$demo" >/dev/null ||
    fail "headless run ended with status $?"
reference=$(ls "$work"/headless/frame_*.png 2>/dev/null | tail -n 1)
[ -n "$reference" ] || fail "the headless run presented no frame"
convert "$reference" -depth 8 "rgb:$work/reference.rgb" || fail "cannot read $reference"

# A display number that no X server uses.
display=""
for n in $(seq 90 250); do
    if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then display=:$n; break; fi
done
[ -n "$display" ] || fail "no free display number"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill -0 $xvfb_pid 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done

VGAPC_FRONTEND=window VGAPC_SCALE=1 "$demo" >/dev/null &
demo_pid=$!
window=$(timeout 20 xdotool search --sync --name '^PLATFORM_DEMO$' | head -n 1)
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
    convert "$work/root.xwd" "${TMPDIR:-/tmp}/window_test_screenshot.png" 2>/dev/null
    fail "the window (${WIDTH}x$HEIGHT at $X,$Y) does not show the headless picture;" \
         "screenshot in ${TMPDIR:-/tmp}/window_test_screenshot.png"
fi

xdotool windowfocus --sync "$window" && xdotool key Escape || fail "cannot type into the window"
for _ in $(seq 100); do
    kill -0 $demo_pid 2>/dev/null || break
    sleep 0.1
done
kill -0 $demo_pid 2>/dev/null && fail "the program did not end on the key"
wait $demo_pid
status=$?
demo_pid=""
[ $status = 0 ] || fail "the program ended with status $status"
echo "PASS: the window shows the headless picture pixel for pixel; the key ended the program"
