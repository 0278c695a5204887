#!/bin/bash
# What the inspector costs while it is closed: TIRLO of two builds side by
# side in one run, the build before the inspector (BASE_BIN) and this one
# (BIN), headless (host time of the same emulated seconds, the least of
# several runs each, taken in turns) and in the window (the CPU time the
# kernel counts in /proc/PID/schedstat, both windows animating at once in
# one Xvfb). Prints each time and the ratio, this build's over the base's.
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
VGAPC_FRONTEND=window VGAPC_SCALE=1 "$base" >/dev/null 2>&1 &
basePid=$!
VGAPC_FRONTEND=window VGAPC_SCALE=1 "$this" >/dev/null 2>&1 &
program_pid=$!
sleep 1  # start-up and the first frames
baseBefore=$(cpuNs $basePid) thisBefore=$(cpuNs $program_pid)
sleep $windowSeconds
baseAfter=$(cpuNs $basePid) thisAfter=$(cpuNs $program_pid)
kill $basePid 2>/dev/null
wait $basePid 2>/dev/null
awk -v a=$((baseAfter - baseBefore)) -v b=$((thisAfter - thisBefore)) -v s=$windowSeconds 'BEGIN {
    printf "window, %d s side by side: base %.1f ms of CPU (%.2f %% of a core), this %.1f ms (%.2f %%): %.3fx\n",
        s, a / 1e6, a / 1e7 / s, b / 1e6, b / 1e7 / s, b / a }'
