# Sourced by the scripts that record the programs' pictures headless
# (docs/guide/record.sh, web/record_stills.sh): the folders of the programs
# and of the pictures as $bin and $out, a work folder $work removed on exit
# (the system's temporary folder for the programs, so that a folder the
# archive program makes goes with it), no display, and a PC whose clock
# starts at a fixed moment, so that the dissolve's order, and so every file,
# comes out the same each time.
#   source tools/record_headless.sh BIN_DIR OUT_DIR
set -euo pipefail
bin=$(realpath "$1")
out=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export VGAPC_FRONTEND=headless VGAPC_CLOCK=1798113600 TMPDIR=$work

# last_graphics_frame FOLDER: the last recorded frame of a graphics mode (any
# size but text mode's 720 x 400), the picture a program showed before the
# text screen its end returns to.
last_graphics_frame() {
    local frame last=""
    for frame in "$1"/frame_*.png; do
        [ "$(identify -format '%wx%h' "$frame")" != 720x400 ] && last=$frame
    done
    [ -n "$last" ] || { echo "$1: no frame of a graphics mode" >&2; exit 1; }
    echo "$last"
}
