#!/usr/bin/env bash
# The guide's dissolves run headless with a key pressed after its three
# dissolves, on the ISA bus with the picture made whole at each retrace:
# each dissolve ends on its picture below the four lines it prints (by day,
# by night, by day: the last frame the landscape by day as netpbm decodes
# it), the frames in between show
# whole blocks of 32, 16 and 8 pixels of the old picture and the new, and
# the console says that a key ends it and has each floatPic's result.
#   bash dissolve_sizes_test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/headless_run.sh"
VGAPC_SCANOUT=frame VGAPC_KEYS=6000:space record "$work/frames" guide_dissolve_sizes
"$python" "$check" dissolve "$work/frames" "$work/day.ppm" "$work/night.ppm" || fail "the dissolve's frames"
{ echo "Press a key to end the program."; printf 'floatPic in blocks of %d x %d: 0\n' 32 32 16 16 8 8; } |
    cmp -s - "$work/console.txt" ||
    fail "console: $(cat "$work/console.txt")"
echo "dissolve: all checks passed"
