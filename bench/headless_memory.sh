#!/usr/bin/env bash
# Peak resident size of headless runs, after a minute and after an hour of
# emulated time, as the run's statistics report it (VGAPC_STATS): a run holds
# bounded memory whatever its length, so the two come out alike. By default
# TIRLO; give other programs to measure them (guide_cursor_paint, guide_raster_bars).
#   bench/headless_memory.sh BIN_DIR [PROGRAM...]
set -u
bin=$1
shift
programs=("${@:-tirlo}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# peak PROGRAM SECONDS: the peak resident size in KB of one headless run.
peak() {
    env -u DISPLAY -u WAYLAND_DISPLAY VGAPC_FRONTEND=headless VGAPC_SECONDS="$2" \
        VGAPC_STATS="$work/stats" "$1" >/dev/null 2>&1 </dev/null
    local peak_resident_kb=""
    eval "$(tr ' ' '\n' <"$work/stats" | grep '^peak_resident_kb=[0-9]*$')"
    [ -n "$peak_resident_kb" ] || { echo "no peak resident size from $1" >&2; return 1; }
    echo "$peak_resident_kb"
}

for name in "${programs[@]}"; do
    program=$bin/$name
    [ -x "$program" ] || { echo "missing $program"; exit 1; }
    minute=$(peak "$program" 60) && hour=$(peak "$program" 3600) || exit 1
    awk -v name="$name" -v minute="$minute" -v hour="$hour" 'BEGIN {
        printf "%s headless: peak resident %.1f MB after 60 s of emulated time, " \
               "%.1f MB after 3600 s (%+.1f MB)\n",
               name, minute / 1024, hour / 1024, (hour - minute) / 1024 }'
done
