#!/usr/bin/env bash
# The guide's programs as a new user runs them: in a folder holding files of
# the names they use, every file stays as it was and no file is added (the
# archive program gathers its archive in a new folder of its own, which it
# names); each says on the console which key ends it; and the scrolling
# program, going back from lines of 1,024 pixels to 640, shows black rather
# than display memory in the wrong layout until the day is drawn again.
#   bash guide_programs_test.sh BIN_DIR DATA_DIR
source "$(dirname "$0")/../examples/headless_run.sh"
bin=$(realpath "$bin")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export TMPDIR=$work/tmp
mkdir "$TMPDIR" "$work/mine"
for name in DAY.PCX NIGHT.PCX PICTURES.ARC day.pcx night.pcx tir.pcx arrow.pcx; do
    echo "the user's own $name" >"$work/mine/$name"
done
(cd "$work/mine" && md5sum ./*) >"$work/mine.md5"

for program in "$bin"/guide_*; do
    name=$(basename "$program")
    (cd "$work/mine" && VGAPC_KEYS=2500:space "$program" >"$work/out" 2>"$work/err" </dev/null)
    status=$?
    [ $status = 0 ] || fail "$name: status $status: $(cat "$work/err")"
    (cd "$work/mine" && md5sum ./*) | cmp -s - "$work/mine.md5" ||
        fail "$name changed, added or removed files in the folder it ran in: $(ls "$work/mine")"
    grep -qE "Press (a key|Esc) to end the program" "$work/out" ||
        fail "$name does not say which key ends it: $(cat "$work/out")"
done

# The archive program named its folder, which holds the archive of two pictures.
(cd "$work/mine" && VGAPC_KEYS=2500:space "$bin/guide_archive" >"$work/out" 2>&1 </dev/null)
folder=$(sed -n 's|^The archive is gathered in \(.*\)/PICTURES.ARC$|\1|p' "$work/out")
[ -n "$folder" ] && [ "$(dirname "$folder")" = "$TMPDIR" ] ||
    fail "guide_archive does not name a folder of its own: $(cat "$work/out")"
[ "$("$bin/pcxtool" archive list "$folder/PICTURES.ARC" | grep -c 'decodes yes')" = 2 ] ||
    fail "guide_archive's archive does not hold the two pictures"

# Scrolling: after the pan's last view, black until the day is drawn again;
# then the day, its middle window scrolling already.
VGAPC_KEYS=5000:space record "$work/display_start" guide_display_start
pictures=("$work/day.ppm" "$work/night.ppm")
"$python" - "$work/display_start" "${pictures[@]}" <<'PY' || fail "guide_display_start's frames"
import sys
from pathlib import Path
from PIL import Image, ImageChops
frames = [Image.open(p).convert("RGB") for p in sorted(Path(sys.argv[1]).glob("frame_*.png"))]
day, night = (Image.open(p).convert("RGB") for p in sys.argv[2:4])
# The virtual screen of 1024 pixels: the day, and the night's columns 256 on beside it.
virtual = Image.new("RGB", (1024, 480))
virtual.paste(day, (0, 0))
virtual.paste(night.crop((256, 0, 640, 480)), (640, 0))
views = [virtual.crop((x, 0, x + 640, 480)) for x in range(0, 385, 16)]  # the pan's steps
same = lambda a, b: ImageChops.difference(a, b).getbbox() is None
black = Image.new("RGB", (640, 480))
pan = [k for k, f in enumerate(frames) if any(same(f, view) for view in views)]
if not pan:
    sys.exit("the pan is never seen")
end = pan[-1]
back = next((k for k in range(end + 1, len(frames)) if not same(frames[k], black)), None)
if back is None:
    sys.exit("the day is never shown again after the pan")
window = (160, 120, 472, 360)  # what shiftWin takes from and moves to
outside = day.copy()
outside.paste(frames[back].crop(window), window[:2])
if not same(frames[back], outside):
    sys.exit(f"frame {back}, the first after the pan's last ({end}) not black, is not the day")
PY

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "PASS: the guide's programs leave the user's files alone, say they wait, and never scramble"
