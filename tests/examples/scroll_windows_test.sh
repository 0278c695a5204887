#!/usr/bin/env bash
# The guide's scroll run headless for three seconds on the machine a user
# has (ISA bus, the picture made as the beam goes): every frame shows the
# window on the landscape from some line on and the strip on TIRLO's sheet
# from some column on, as netpbm decodes the pictures, never going back and
# never torn, and both move.
#   bash scroll_windows_test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/headless_run.sh"
VGAPC_KEYS=3000:space record "$work/frames" guide_scroll_windows
"$python" "$check" scroll "$work/frames" "$work/day.ppm" "$work/tir.ppm" || fail "the scroll's frames"
echo "scroll: all checks passed"
