#!/usr/bin/env bash
# The guide's pan run headless with scripted keys on the machine a user has
# (ISA bus, the picture made as the beam goes): once the virtual screen is
# drawn, every frame shows it at one of the positions the keys ask for, in
# order, each of them: a pixel at a time with the arrows, 16 pixels glided a
# pixel a frame after Tab, the far corner with End and the first with Home.
#   bash pan_test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/headless_run.sh"
VGAPC_KEYS=2500:right,2600:right,2700:down,2800:left,2900:tab,3000:right,3500:down,4000:end,4300:home,4600:esc \
    record "$work/frames" guide_pan
positions="0,0 1,0 2,0 2,1 1,1"
for x in $(seq 2 17); do positions="$positions $x,1"; done
for y in $(seq 2 17); do positions="$positions 17,$y"; done
"$python" "$check" pan "$work/frames" $positions 384,32 0,0 || fail "the pan's frames"
echo "pan: all checks passed"
