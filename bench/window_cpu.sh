#!/bin/bash
# CPU share of a program in the window front end, from the kernel's accounting
# of the process (utime + stime in /proc/PID/stat) over some seconds after
# start-up, in a window under a private Xvfb. By default the test card (it
# polls kbhit and sits in delay(20) until a key); give tirlo to measure the
# animation, and the steps it makes in those seconds are counted too. With
# MOVE_POINTER=yes xdotool moves the pointer round the window 100 times a
# second throughout, and the frames of that time are counted (for
# guide_cursor_paint, every move it draws is one image put). With
# INSPECTOR=open the inspector's window is opened first (Ctrl+F12), and the
# seconds are counted from then.
# Usage: [MOVE_POINTER=yes] [INSPECTOR=open] window_cpu.sh BIN_DIR [SECONDS] [PROGRAM]
set -u
bin=$1
seconds=${2:-10}
program=${3:-guide_platform_demo}
demo=$bin/$program
[ -x "$demo" ] || { echo "missing $demo"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }

source "$(dirname "$0")/../tests/support/xvfb.sh"
start_xvfb "$work" || { echo "Xvfb did not start"; exit 1; }

VGAPC_FRONTEND=window VGAPC_SCALE="${VGAPC_SCALE:-1}" VGAPC_STATS="$work/stats" "$demo" >/dev/null &
program_pid=$!
sleep 1  # start-up and the first frame
if [ "${INSPECTOR:-}" = open ]; then
    window=$(xdotool search --name "^${program^^}\$" | head -n 1)
    xdotool windowfocus --sync "$window" key ctrl+F12
    timeout 10 xdotool search --sync --name "^${program^^} inspector\$" >/dev/null ||
        { echo "the inspector did not open"; exit 1; }
    sleep 1
fi

ticks() {  # utime + stime of the program, in clock ticks
    local stat
    stat=$(cat /proc/$program_pid/stat) || exit 1
    stat=${stat##*) }  # fields after the command name
    set -- $stat
    echo $(( ${12} + ${13} ))
}
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
if [ "${MOVE_POINTER:-}" = yes ]; then
    window=$(xdotool search --name "^${program^^}\$" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # One xdotool for it all: a circle round the window's middle every 3.6 s.
    xdotool $(awk -v n=$((seconds * 100)) -v x=$X -v y=$Y 'BEGIN {
        for (i = 0; i < n; i++) {
            t = (i % 360) * 3.14159265 / 180
            printf "mousemove %d %d sleep 0.01 ", x + 320 + 250 * cos(t), y + 250 + 200 * sin(t)
        }
    }')
else
    sleep "$seconds"
fi
after=$(ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v a="$start" -v b="$end" \
    -v p="$program" 'BEGIN { printf "%s in the window front end: %.2f %% of a core over %.1f s\n", p, 100 * t / hz / (b - a), b - a }'
[ "${MOVE_POINTER:-}" = yes ] && awk -v a="$start" -v b="$end" \
    'BEGIN { printf "the pointer moved for %.2f s: %.0f frames\n", b - a, (b - a) * 59.94 }'

# End it with a key, as a user would, and read what the machine counted.
window=$(xdotool search --name "^${program^^}\$" | head -n 1)
[ -n "$window" ] && end_with_key $program_pid "$window" space
program_pid=""
if [ -s "$work/stats" ]; then
    eval "$(tr ' ' '\n' <"$work/stats")"
    [ "$images_put" -gt 1 ] && awk -v n="$images_put" -v a="$first_image_ms" -v b="$last_image_ms" -v s="$seconds" \
        'BEGIN { printf "%d images put in %.2f s: %.1f steps in %d s\n", n, (b - a) / 1000, (n - 1) * 1000 * s / (b - a), s }'
fi
