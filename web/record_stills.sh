#!/usr/bin/env bash
# Records the stills of the pages' index: each program run headless with a
# scripted key (and mouse), on a PC whose clock starts at a fixed moment, so
# that every picture comes out the same each time.
#   bash web/record_stills.sh BIN_DIR [OUT_DIR]    (OUT_DIR: web/stills)
# A still is one frame of the run: by default the last of the 640 x 480 mode
# before the text screen that the program's end leaves, the picture it
# showed until the key.
source "$(dirname "$0")/../tools/record_headless.sh" "$1" "${2:-$(dirname "$0")/stills}"
pictures=$(realpath "$(dirname "$0")/../examples/pictures")

# still NAME KEY_MS [FRAME] [NAME=VALUE...] [-- ARGUMENTS]: out/NAME.png from
# the program NAME (or the one the arguments run), frame FRAME of its run
# (counted from 0; "last" for the default).
still() {
    local name=$1 key=$2 frame=${3:-last}
    shift $(($# < 3 ? $# : 3))
    local settings=() program=$bin/$name args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
    if [ $# -gt 0 ]; then shift; program=$bin/$1; shift; args=("$@"); fi
    mkdir "$work/$name"
    (cd "$work" && env VGAPC_KEYS="$key:esc" VGAPC_RECORD="$work/$name" "${settings[@]}" \
        "$program" "${args[@]}" >/dev/null)
    local frames=("$work/$name"/frame_*.png)
    if [ "$frame" = last ]; then
        cp "$(last_graphics_frame "$work/$name")" "$out/$name.png"
        return
    fi
    [ "$frame" -lt ${#frames[@]} ] ||
        { echo "$name: no frame $frame of ${#frames[@]}" >&2; exit 1; }
    cp "${frames[$frame]}" "$out/$name.png"
}

frame=VGAPC_SCANOUT=frame
still tirlo 3000 40 "$frame"
still guide_platform_demo 1000 last "$frame"
still guide_raster_bars 1000 30
still guide_detect 1500 last "$frame"
still guide_pcx_windows 1500 last "$frame"
still guide_cursor_paint 3000 last "$frame" \
    VGAPC_MOUSE=300:320:240,800:200:300,900:200:300:left,1500:420:330:left,1600:420:330,2000:300:200
still guide_dissolve_sizes 4000 last "$frame"
still guide_pan 3000 last "$frame"
still guide_scroll_windows 3000 last "$frame"
still guide_framed_picture 0 last "$frame" VGAPC_KEYS=1000:down,1500:down,2000:enter,3500:up,4000:esc
still guide_buffers 1500 last "$frame"
still guide_pcx 1500 last "$frame"
still guide_archive 2000 last "$frame"
still guide_palette 2400 30 "$frame"
still guide_span 2000 last "$frame"
still guide_shapes 1500 last "$frame"
still guide_text 1500 last "$frame"
still guide_viewport 1500 last "$frame"
still guide_pages 1500 last "$frame"
still guide_printing 1500 last "$frame"
# The text screen's first whole frame, its blinking line and cursor shown,
# sampled to the index's 640 x 480 as a GIF frame is (the cells' ninth
# column dropped, every fifth row twice).
still guide_text_screen 1900 1 "$frame"
/usr/bin/python3 - "$out/guide_text_screen.png" <<'PY'
import sys
from PIL import Image
text = Image.open(sys.argv[1]).convert("RGB")
w, h = text.size
src = text.load()
still = Image.new("RGB", (640, 480))
still.putdata([src[x * w // 640, y * h // 480] for y in range(480) for x in range(640)])
still.save(sys.argv[1])
PY
still guide_display_start 5000 100 "$frame"
still guide_dissolve 1500 last "$frame"
still guide_cursor 2800 last "$frame" VGAPC_MOUSE=300:320:240,1000:180:150,1600:470:330
still guide_inspect 2000 last "$frame"
still pcxtool_show 1500 last "$frame" -- pcxtool show "$pictures/night.pcx"
