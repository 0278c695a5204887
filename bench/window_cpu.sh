#!/bin/bash
# CPU share of a program that waits in delay() in the window front end: by
# default the test card (it polls kbhit and calls delay(20) until a key; give
# tirlo to measure the animation, one frame every 20 ms), in a window
# under a private Xvfb, measured from the kernel's accounting of the process
# (utime + stime in /proc/PID/stat, in ticks of 10 ms) over some seconds
# after start-up.
# Usage: window_cpu.sh BIN_DIR [SECONDS] [PROGRAM]
set -u
bin=$1
seconds=${2:-10}
program=${3:-platform_demo}
demo=$bin/$program
[ -x "$demo" ] || { echo "missing $demo"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }

display=""
for n in $(seq 150 250); do
    if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
demo_pid=""
stop() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
}
trap stop EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

VGAPC_FRONTEND=window VGAPC_SCALE="${VGAPC_SCALE:-1}" "$demo" >/dev/null &
demo_pid=$!
sleep 1  # start-up and the first frame

ticks() {  # utime + stime of the demo, in clock ticks
    local stat
    stat=$(cat /proc/$demo_pid/stat) || exit 1
    stat=${stat##*) }  # fields after the command name
    set -- $stat
    echo $(( ${12} + ${13} ))
}
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v a="$start" -v b="$end" \
    -v p="$program" 'BEGIN { printf "%s in the window front end: %.2f %% of a core over %.1f s\n", p, 100 * t / hz / (b - a), b - a }'
