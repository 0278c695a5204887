#!/usr/bin/env bash
# The package as a user of it gets it: this build installed into a prefix of
# its own, without the machine's headers; the programs of examples/outside
# configured and built against it with find_package, colour_bars again with
# pkg-config and without link-time optimisation (as a compiler other than the
# one that built the archives links them: they must hold ordinary code), each
# run headless: colour_bars seen to draw its sixteen bars in a frame under a
# title, show_picture, the README's program as the README shows it, a
# picture of its own colours and one of the standard ones; the guide's
# programs built from where they are installed, against the package alone,
# and seen to show exactly the guide's pictures. A build not made whole is
# refused before anything is installed.
#   bash outside_project_test.sh BUILD_DIR OUTSIDE_DIR CMAKE CXX CXXFLAGS GUIDE_DIR
set -u
build=$1 outside=$2 cmake=$3 cxx=$4 cxxflags=$5 guide=$6
python=/usr/bin/python3  # Debian's, with Pillow (python3-pil)
for t in pkg-config "$python"; do
    command -v $t >/dev/null || { echo "missing $t"; exit 77; }
done
"$python" -c 'import PIL' 2>/dev/null || { echo "missing Pillow"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A build of the tree with nothing built yet: one line says what, nothing is installed.
"$cmake" -S "$(dirname "$(dirname "$outside")")" -B "$work/unbuilt" -DGRLIBPCX_TESTS=OFF \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null 2>&1 || fail "the unbuilt tree does not configure"
"$cmake" --install "$work/unbuilt" --prefix "$work/unbuilt-prefix" >"$work/install.log" 2>&1 &&
    fail "an unbuilt tree was installed"
grep -q "is not built yet: run make first, then install" "$work/install.log" ||
    fail "installing an unbuilt tree does not say what to do: $(cat "$work/install.log")"
[ -e "$work/unbuilt-prefix" ] &&
    fail "installing an unbuilt tree installed $(ls -R "$work/unbuilt-prefix" | head)"

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
for f in bin/pcxtool include/grlibpcx/grlibpcx.h include/grlibpcx/dos/dos.h \
         include/grlibpcx/dos/bgi.h include/grlibpcx/dos/program_entry.h \
         share/grlibpcx/guide/CMakeLists.txt share/grlibpcx/guide/day.pcx; do
    [ -e "$prefix/$f" ] || fail "$f not installed"
done
for private in machine.h vga.h vga_ports.h messages.h picture_header.h pcx_lines.h; do
    [ -z "$(find "$prefix" -name "$private")" ] || fail "the private header $private was installed"
done

unset DISPLAY WAYLAND_DISPLAY
export VGAPC_FRONTEND=headless

# shows_bars PROGRAM: run headless with a key after half a second, the status
# 0, and a frame with the bars: sixteen colours between rows 120 and 359 in
# bars 40 pixels wide, colour 0 above and below, a white frame round them
# (columns 20 and 619) and white text of the title in rows 60 to 75; the last
# frame of the 640 x 480 mode, before the text screen the run ends on, faded
# (nearly) to black.
shows_bars() {
    local frames="$work/frames-$(basename "$1")"
    VGAPC_KEYS=500:space VGAPC_RECORD="$frames" "$1" >"$work/run.log" 2>&1 ||
        { fail "$1 exited $?: $(cat "$work/run.log")"; return; }
    "$python" - "$frames" <<'PY' || fail "$1: the recording does not show the bars"
import glob, sys
from PIL import Image
frames = sorted(glob.glob(sys.argv[1] + "/frame_*.png"))
def bars(im):
    bar = [im.getpixel((40 * c + x, y)) for c in range(16) for x in (0, 39) for y in (120, 359)]
    colours = bar[::4]
    white = (255, 255, 255)
    framed = all(im.getpixel((x, y)) == white for x in (20, 619) for y in (100, 240, 379))
    titled = any(im.getpixel((x, y)) == white for x in range(200, 440) for y in range(60, 76))
    return (len(set(colours)) == 16 and all(bar[i] == colours[i // 4] for i in range(64))
            and all(im.getpixel((x, y)) == colours[0] for x in range(0, 640, 7) for y in (119, 360))
            and framed and titled)
images = [im for im in (Image.open(f).convert("RGB") for f in frames) if im.size == (640, 480)]
faded = bool(images) and max(high for low, high in images[-1].getextrema()) < 32
sys.exit(0 if any(bars(im) for im in images) and faded else 1)
PY
}

"$cmake" -S "$outside" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$cxxflags" >"$work/configure.log" 2>&1 &&
    "$cmake" --build "$work/build" >"$work/build.log" 2>&1 ||
    { cat "$work/configure.log" "$work/build.log"; fail "the outside project does not build"; }
[ -x "$work/build/colour_bars" ] && shows_bars "$work/build/colour_bars"

# shows_picture PCX: the README's program run headless where PCX is its
# picture.pcx, a still of its screen taken at 1 s: the picture's pixels as
# Pillow decodes them, in its header's colours as the 6-bit DAC shows them,
# or, for a palette all zero, in the standard colours the hardware's
# documentation gives.
shows_picture() {
    local run
    run="$work/picture-$(basename "$1" .pcx)"
    mkdir "$run" && cp "$1" "$run/picture.pcx"
    (cd "$run" && VGAPC_KEYS=1500:space VGAPC_RECORD=1000:still.png "$work/build/show_picture") \
        >"$work/run.log" 2>&1 || { fail "show_picture of $1: status $?: $(cat "$work/run.log")"; return; }
    "$python" - "$run/still.png" "$1" <<'PY' || fail "show_picture does not show $1 in its colours"
import sys
from PIL import Image
still = Image.open(sys.argv[1]).convert("RGB")
pcx = Image.open(sys.argv[2])
header = pcx.getpalette()[:48]
low, high = 0x55, 0xAA
standard = [(0, 0, 0), (0, 0, high), (0, high, 0), (0, high, high), (high, 0, 0), (high, 0, high),
            (high, low, 0), (high, high, high), (low, low, low), (low, low, 0xFF),
            (low, 0xFF, low), (low, 0xFF, 0xFF), (0xFF, low, low), (0xFF, low, 0xFF),
            (0xFF, 0xFF, low), (0xFF, 0xFF, 0xFF)]
shown = [tuple(c >> 2 << 2 | c >> 6 for c in header[3 * i:3 * i + 3]) for i in range(16)]
table = shown if any(header) else standard
wrong = [(x, y) for y in range(min(pcx.height, 480)) for x in range(min(pcx.width, 640))
         if still.getpixel((x, y)) != table[pcx.getpixel((x, y))]]
if wrong:
    sys.exit(f"{len(wrong)} pixels differ, the first at {wrong[0]}")
PY
}
# The README shows the program as it is.
sed -n '/^## A program of your own/,/^## /p' "$outside/../../README.md" |
    sed -n '/^```cpp$/,/^```$/p' | sed '1d;$d' | cmp -s - "$outside/show_picture.cpp" ||
    fail "the README's program is not examples/outside/show_picture.cpp"
if [ -x "$work/build/show_picture" ]; then
    shows_picture "$outside/../pictures/day.pcx"   # a palette of its own
    shows_picture "$outside/../../app/tir.pcx"     # a palette all zero
fi
(cd "$work" && "$work/build/show_picture" >"$work/out" 2>&1)
[ $? = 1 ] && grep -q "No 16-colour PCX file picture.pcx here" "$work/out" ||
    fail "show_picture without a picture: $(cat "$work/out")"

pc_dir=$(dirname "$(find "$prefix" -name grlibpcx.pc)")
flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs grlibpcx) ||
    fail "pkg-config does not know grlibpcx"
# shellcheck disable=SC2086  # the flags are words
"$cxx" $cxxflags -fno-lto -o "$work/colour_bars_pc" "$outside/colour_bars.cpp" $flags 2>"$work/pc.log" ||
    { cat "$work/pc.log"; fail "the outside program does not build with pkg-config"; }
[ -x "$work/colour_bars_pc" ] && shows_bars "$work/colour_bars_pc"

# The guide's programs, from the installed guide alone: the pictures they show
# are the guide's, byte for byte.
installed_guide="$prefix/share/grlibpcx/guide"
"$cmake" -S "$installed_guide" -B "$work/guide" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" >"$work/configure.log" 2>&1 &&
    "$cmake" --build "$work/guide" -j 4 >"$work/build.log" 2>&1 ||
    { cat "$work/configure.log" "$work/build.log"; fail "the installed guide does not build"; }
mkdir "$work/guide-pictures"
if bash "$guide/record.sh" "$work/guide" "$work/guide-pictures" >"$work/record.log" 2>&1; then
    for picture in "$guide"/*.png "$guide"/*.gif; do
        cmp -s "$picture" "$work/guide-pictures/$(basename "$picture")" ||
            fail "the installed guide's $(basename "$picture") is not the guide's"
    done
else
    fail "the installed guide's programs did not run: $(cat "$work/record.log")"
fi

[ $failures -eq 0 ] &&
    echo "installed package: built and ran with find_package and pkg-config, and the guide"
exit $((failures > 0))
