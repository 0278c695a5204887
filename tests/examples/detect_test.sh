#!/usr/bin/env bash
# The guide's detect run headless with the picture made whole at each
# retrace: the console says what the video BIOS found, the mode, the timing
# and which key ends it; the frames show the sixteen bars with the two lines
# printed after them on rows 1 and 2 (the BIOS's glyphs), each pixel's DAC
# index through the PEL mask of the moment, the masks changing every nine
# ticks of the BIOS clock. Started five seconds before midnight, so that its
# count goes back to 0 during the run, it still ends by itself after 180
# ticks; a key ends it at once.
#   bash detect_test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/headless_run.sh"
export VGAPC_SCANOUT=frame
console() {
    printf '%s\n' "Display combination 8: a VGA with an analog colour display." \
        "EGA information: colour, 256 KB of display memory, switches 9." \
        "Mode 0x12: 80 columns, page 0." \
        "Every 9 ticks the PEL mask lets fewer bits through; 180 ticks end it." \
        "Press a key to end the program." | cmp -s - "$work/console.txt" ||
        fail "$1: console: $(cat "$work/console.txt")"
}
"$bin/../tests/bios_font_dump" >"$work/font.bin" || fail "no dump of the BIOS's font"
VGAPC_CLOCK=1798156795 record "$work/run.gif" guide_detect  # 2026-12-24 23:59:55 UTC
console "by itself"
"$python" "$check" detect "$work/run.gif" "$work/font.bin" || fail "the frames of a run that ends by itself"
VGAPC_KEYS=3000:space record "$work/key.gif" guide_detect
console "ended by a key"
"$python" "$check" detect "$work/key.gif" "$work/font.bin" 3000 || fail "the frames of a run a key ends"
echo "detect: all checks passed"
