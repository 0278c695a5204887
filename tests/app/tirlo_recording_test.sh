#!/bin/bash
# TIRLO recorded headless, as a GIF and as a folder of PNGs, on the default
# machine and with the picture made whole at the retrace: the fade's last
# step loads black and closegraph returns to text mode, so the recording ends
# on the text screen the mode set leaves, blank with the cursor at the top
# left (shown or not, by its blink), after a frame of the fade that is not
# yet black. ImageMagick reads the files back.
# Usage: tirlo_recording_test.sh BIN_DIR DATA_DIR
set -u
tirlo=$1/tirlo
command -v convert >/dev/null || { echo "missing convert (ImageMagick)"; exit 77; }
[ -x "$tirlo" ] || { echo "missing $tirlo"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
unset DISPLAY WAYLAND_DISPLAY

# ends_on_text CASE FILE... : the last frame is the text screen (720 x 400 in
# the PNG recording, scaled to the GIF's 640 x 480, its rows 13-14 on 16-17)
# black but for the cursor's eight dots, all grey or all black; an earlier
# frame of the 640 x 480 mode is not black.
ends_on_text() {
    local label=$1 size=$2 cursor=$3; shift 3
    [ $# -ge 2 ] || { fail "$label: $# frames"; return; }
    local last=${*: -1}
    read -r shape rest <<<"$(convert "$last" -format '%wx%h %[max]' info:)"
    [ "$shape" = "$size" ] || fail "$label: the last frame is $shape, not the text screen's $size"
    local outside
    outside=$(convert "$last" -fill black -draw "rectangle ${cursor#* }" -format '%[max]' info:)
    [ "$outside" = 0 ] || fail "$label: the text screen is not blank (brightest component $outside)"
    read -r low high <<<"$(convert "$last" -crop "${cursor/ */}" +repage -format '%[min] %[max]' info:)"
    [ "$low" = "$high" ] && { [ "$high" = 0 ] || [ "$high" = 43690 ]; } ||
        fail "$label: the cursor is not eight grey dots ($low to $high)"
    local fade=0 f
    for f in "${@:1:$#-1}"; do
        read -r shape high <<<"$(convert "$f" -format '%wx%h %[max]' info:)"
        [ "$shape" = 640x480 ] && [ "$high" != 0 ] && fade=1
    done
    [ $fade = 1 ] || fail "$label: no frame of the fade before the text screen"
}

for machine in "isa beam" "instant frame"; do
    read -r bus scanout <<<"$machine"
    export VGAPC_FRONTEND=headless VGAPC_BUS=$bus VGAPC_SCANOUT=$scanout VGAPC_KEYS=1100:space
    VGAPC_RECORD="$work/tirlo.gif" "$tirlo" || fail "$machine: the GIF run ended with status $?"
    # Each GIF frame paints the lines that changed over the ones before.
    rm -rf "$work/gif" && mkdir "$work/gif"
    convert "$work/tirlo.gif" -coalesce "$work/gif/frame_%05d.png"
    ends_on_text "$machine, GIF" 640x480 "8x2+0+16 0,16 7,17" "$work"/gif/frame_*.png
    VGAPC_RECORD="$work/frames" "$tirlo" || fail "$machine: the PNG run ended with status $?"
    ends_on_text "$machine, PNG" 720x400 "8x2+0+13 0,13 7,14" "$work"/frames/frame_*.png
done

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "PASS: TIRLO's recordings end on the text screen it leaves"
