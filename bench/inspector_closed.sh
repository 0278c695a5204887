#!/bin/bash
# What the inspector costs while it is closed: TIRLO of two builds side by
# side in one run, the build before the inspector (BASE_BIN) and this one
# (BIN), headless (host time of the same emulated seconds, the least of
# several runs each, taken in turns) and in the window (the CPU time the
# kernel counts in /proc/PID/schedstat, both windows animating at once in
# one Xvfb, in each order). Prints each time and the ratio, this build's over
# the base's (in the window, the geometric mean of the two orders').
# --briefly: short runs, only to keep the script working (run_briefly.sh).
# Usage: inspector_closed.sh BASE_BIN BIN [--briefly]
set -u
base=$1/tirlo
this=$2/tirlo
for program in "$base" "$this"; do [ -x "$program" ] || { echo "missing $program"; exit 1; }; done
runs=7 emulated=120 windowSeconds=20
[ "${3:-}" = --briefly ] && runs=1 emulated=2 windowSeconds=1

# Host seconds of one headless run of `emulated` seconds.
headless() {
    local start end
    start=$(date +%s.%N)
    VGAPC_FRONTEND=headless VGAPC_SECONDS=$emulated "$1" >/dev/null 2>&1
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }'
}
least() { tr ' ' '\n' | sort -g | head -n 1; }
baseTimes="" thisTimes=""
for _ in $(seq $runs); do
    baseTimes="$baseTimes $(headless "$base")"
    thisTimes="$thisTimes $(headless "$this")"
done
baseLeast=$(least <<<"${baseTimes# }") thisLeast=$(least <<<"${thisTimes# }")
awk -v a="$baseLeast" -v b="$thisLeast" -v s=$emulated -v n=$runs 'BEGIN {
    printf "headless, %d emulated s, the least of %d runs: base %.3f s, this %.3f s: %.3fx\n", s, n, a, b, b / a }'

command -v Xvfb >/dev/null || { echo "window: Xvfb is not installed"; exit 0; }
source "$(dirname "$0")/../tests/support/xvfb.sh"
start_xvfb "$work" || { echo "Xvfb did not start"; exit 1; }
cpuNs() { local stat; stat=$(cat /proc/$1/schedstat) || return 1; echo "${stat%% *}"; }
# side_by_side FIRST SECOND: both animating at once for windowSeconds; the CPU
# nanoseconds of each, "first second". The one started second is shown on
# top and costs a few per cent more, so each order is run once.
side_by_side() {
    VGAPC_FRONTEND=window VGAPC_SCALE=1 "$1" >/dev/null 2>&1 &
    local firstPid=$!
    VGAPC_FRONTEND=window VGAPC_SCALE=1 "$2" >/dev/null 2>&1 &
    program_pid=$!
    sleep 1  # start-up and the first frames
    local firstBefore secondBefore firstAfter secondAfter
    firstBefore=$(cpuNs $firstPid) && secondBefore=$(cpuNs $program_pid) || return 1
    sleep $windowSeconds
    firstAfter=$(cpuNs $firstPid) && secondAfter=$(cpuNs $program_pid) || return 1
    echo $((firstAfter - firstBefore)) $((secondAfter - secondBefore))
    kill $firstPid $program_pid 2>/dev/null
    wait $firstPid $program_pid 2>/dev/null
    program_pid=""
}
side_by_side "$base" "$this" >"$work/cpu" && read -r baseFirst thisSecond <"$work/cpu" &&
    side_by_side "$this" "$base" >"$work/cpu" && read -r thisFirst baseSecond <"$work/cpu" ||
    { echo "window: a program ended before its time"; exit 1; }
awk -v a=$((baseFirst + baseSecond)) -v b=$((thisFirst + thisSecond)) -v s=$windowSeconds \
    -v x1=$thisSecond -v y1=$baseFirst -v x2=$thisFirst -v y2=$baseSecond 'BEGIN {
    printf "window, %d s side by side in each order: base %.1f ms of CPU (%.2f %% of a core), this %.1f ms (%.2f %%): %.3fx (%.3fx started second, %.3fx first)\n",
        s, a / 2e6, a / 2e7 / s, b / 2e6, b / 2e7 / s, sqrt((x1 / y1) * (x2 / y2)), x1 / y1, x2 / y2 }'
