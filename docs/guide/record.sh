#!/usr/bin/env bash
# Records every picture of the guide: each of its programs run headless with
# a scripted key (and mouse), on a PC whose clock starts at a fixed moment so
# that the dissolve's order, and so every file, comes out the same each time.
#   bash docs/guide/record.sh BIN_DIR [OUT_DIR]    (OUT_DIR: docs/guide)
# A still (.png) is the last picture the program showed before its key, made
# whole at each retrace; an animation (.gif) is the run as the beam draws it.
source "$(dirname "$0")/../../tools/record_headless.sh" "$1" "${2:-$(dirname "$0")}"

# still NAME KEY_MS: out/NAME.png, the frame on the screen when the key comes.
still() {
    (cd "$work" && VGAPC_SCANOUT=frame VGAPC_KEYS="$2:space" VGAPC_RECORD="$2:$out/$1.png" \
        "$bin/guide_$1" >/dev/null)
}

# inspected NAME KEY_MS MS:FILE...: the window's inspector as it draws the
# snapshots at those emulated times (VGAPC_INSPECT), out/FILE each.
inspected() {
    local name=$1 key=$2 shots="" shot
    shift 2
    for shot in "$@"; do shots+="${shots:+,}${shot%%:*}:$out/${shot#*:}"; done
    (cd "$work" && VGAPC_KEYS="$key:space" VGAPC_INSPECT="$shots" "$bin/guide_$name" >/dev/null)
}

# animation NAME KEY_MS [NAME=VALUE...]: out/NAME.gif of the whole run.
animation() {
    local name=$1 key=$2
    shift 2
    (cd "$work" && env VGAPC_KEYS="$key:space" VGAPC_RECORD="$out/$name.gif" "$@" \
        "$bin/guide_$name" >/dev/null)
}

still buffers 1500
still pcx 1500
still archive 2000
still span 2000
still shapes 1500
still text 1500
still viewport 1500
still printing 1500
still text_screen 1900
still inspect 2000
# The frame of the sprite sheet's drawing, and the one of the DAC's write.
inspected inspect 2000 604:inspect_write_mode.png 1182:inspect_palette.png
animation palette 2400
animation pages 2000
animation display_start 5000
animation dissolve 1500
animation text_screen 2500
animation cursor 2800 \
    VGAPC_MOUSE=300:320:240,1000:180:150,1600:470:330,2300:560:80,2600:560:80
