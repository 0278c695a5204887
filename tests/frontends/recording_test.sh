#!/usr/bin/env bash
# Recordings as a user makes them, checked with Pillow: every GIF frame of
# guide_raster_bars (colours rewritten line by line) is the picture of a PNG
# frame of the same run (the text screen's 720 x 400 scaled to the GIF's
# 640 x 480); a still is the frame of its time; a recording cut short by a
# full disk or a second signal leaves the earlier file as it was and nothing
# half-written; two runs recording to one GIF leave one complete GIF; frame
# names sort in frame order.
#   bash recording_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
bars=$bin/guide_raster_bars
tirlo=$bin/tirlo
python=/usr/bin/python3  # Debian's, with Pillow (python3-pil)
support=$(dirname "$0")/../support
for p in "$bars" "$tirlo" "$bin/guide_pcx"; do [ -x "$p" ] || { echo "missing $p"; exit 1; }; done
"$python" -c 'import PIL' 2>/dev/null || { echo "Pillow is not installed"; exit 77; }
source "$support/script_support.sh"
unset DISPLAY WAYLAND_DISPLAY
export VGAPC_FRONTEND=headless

# same_picture CASE A.png B.png: the two files show the same pixels (Pillow).
same_picture() {
    "$python" - "$2" "$3" <<'PY' || fail "$1: $(basename "$2") is not the picture of $(basename "$3")"
import sys
from PIL import Image
a, b = (Image.open(name).convert("RGB") for name in sys.argv[1:3])
sys.exit(a.size != b.size or a.tobytes() != b.tobytes())
PY
}

# leaves_only CASE FOLDER NAMES...: the folder holds these names and no others
# (no temporary file left beside them).
leaves_only() {
    local wanted got
    wanted=$(printf '%s\n' "${@:3}" | sort)
    got=$(ls -A "$2" | sort)
    [ "$got" = "$wanted" ] || fail "$1: the folder holds $(echo $got), not $(echo $wanted)"
}

# ---- guide_raster_bars, the command of docs/guide.md: GIF frames are PNG frames
env VGAPC_SECONDS=1 VGAPC_RECORD="$work/bars/" "$bars" >/dev/null 2>&1 </dev/null ||
    fail "guide_raster_bars to PNGs: status $?"
env VGAPC_SECONDS=1 VGAPC_RECORD="$work/bars.gif" "$bars" >/dev/null 2>"$work/err" </dev/null ||
    fail "guide_raster_bars to a GIF: status $?"
[ -s "$work/err" ] && fail "guide_raster_bars to a GIF: $(cat "$work/err")"
[ -e "$work/bars/frame_0000000.png" ] || fail "no frame_0000000.png: $(ls "$work/bars" | head -n 3)"
"$python" - "$work/bars.gif" "$work/bars" <<'PY' || fail "the GIF frames are not the PNG frames"
import glob, sys
from PIL import Image
gif = Image.open(sys.argv[1])
pictures = []
try:
    while True:
        pictures.append(gif.convert("RGB").tobytes())
        gif.seek(gif.tell() + 1)
except EOFError:
    pass
pngs = [Image.open(f).convert("RGB") for f in sorted(glob.glob(sys.argv[2] + "/frame_*.png"))]
# A picture of another size is in the GIF scaled to 640 x 480: pixel (x, y)
# is the picture's (x * width / 640, y * height / 480).
def in_gif(png):
    if png.size == (640, 480):
        return png.tobytes()
    w, h = png.size
    pixels = png.load()
    out = Image.new("RGB", (640, 480))
    out.putdata([pixels[x * w // 640, y * h // 480] for y in range(480) for x in range(640)])
    return out.tobytes()
frames = [in_gif(png) for png in pngs]
# In order, each GIF frame one of the PNG frames (a GIF frame stands for
# those that came less than 2 cs after it), the last the last.
j = 0
for k, picture in enumerate(pictures):
    while j < len(frames) and frames[j] != picture:
        j += 1
    assert j < len(frames), f"GIF frame {k} of {len(pictures)} is no PNG frame"
    j += 1
assert pictures[-1] == frames[-1], "the last frames differ"
most = max(len(png.getcolors(1 << 24)) for png in pngs)
assert most >= 100, f"at most {most} colours in a PNG frame: no bars"
PY

# ---- one still: guide_pcx shows its picture until the key at 1.5 s, then the
# text screen. The frame at a time is the PNG frame of that moment, the first
# presented for a time before any; the last frame without a time; a time after
# the end is the last frame, and said so.
pcx=$(realpath "$bin/guide_pcx")
still_run() {  # still_run RECORD: guide_pcx run in $work with its key at 1.5 s
    (cd "$work" && env VGAPC_SCANOUT=frame VGAPC_KEYS=1500:space VGAPC_RECORD="$1" "$pcx") \
        >/dev/null 2>"$work/err" </dev/null
}
still_run "$work/pcx/" || fail "guide_pcx to PNGs: status $?"
frames=("$work"/pcx/frame_*.png)
[ ${#frames[@]} -ge 3 ] || fail "guide_pcx presented ${#frames[@]} frames"
mkdir "$work/stills"
for still in "1500:stills/at.png ${frames[-2]}" "0:stills/first.png ${frames[0]}" \
             "stills/last.png ${frames[-1]}"; do
    read -r record frame <<<"$still"
    still_run "$record" || fail "VGAPC_RECORD=$record: status $?: $(cat "$work/err")"
    [ -s "$work/err" ] && fail "VGAPC_RECORD=$record said: $(cat "$work/err")"
    same_picture "VGAPC_RECORD=$record" "$work/${record#*:}" "$frame"
done
leaves_only "stills" "$work/stills" at.png first.png last.png
still_run "60000:stills/late.png" || fail "a still after the end: status $?"
grep -q "^guide_pcx: VGAPC_RECORD: the program ended before 60.000 s of emulated time: stills/late.png holds its last frame" "$work/err" ||
    fail "a still after the end is not said so: $(cat "$work/err")"
same_picture "a still after the end" "$work/stills/late.png" "${frames[-1]}"
still_run "$work/no/such/folder/x.png"
[ $? = 2 ] && grep -q "no folder" "$work/err" ||
    fail "a still in a missing folder is not refused: $(cat "$work/err")"

# ---- a full disk (here a file size limit) while recording a GIF: the earlier one stays
echo "an earlier recording" >"$work/earlier"
cp "$work/earlier" "$work/run.gif"
(trap '' XFSZ; ulimit -f 100; exec env VGAPC_SECONDS=1 VGAPC_RECORD="$work/run.gif" "$bars") \
    >/dev/null 2>"$work/err" </dev/null
status=$?
[ $status = 2 ] || fail "a full disk: status $status, wanted 2"
[ "$(wc -l <"$work/err")" = 1 ] &&
    grep -q "VGAPC_RECORD: cannot write .*run.gif.*as it was" "$work/err" ||
    fail "a full disk is not said in one line: $(cat "$work/err")"
cmp -s "$work/earlier" "$work/run.gif" || fail "a full disk: the earlier GIF was changed"
mkdir "$work/full"
(trap '' XFSZ; ulimit -f 4; exec env VGAPC_SECONDS=1 VGAPC_RECORD="$work/full" "$bars") \
    >/dev/null 2>"$work/err" </dev/null
status=$?
[ $status = 2 ] || fail "a full disk, PNGs: status $status, wanted 2"
"$python" - "$work/full" <<'PY' || fail "a full disk left a PNG frame that is not whole"
import glob, sys
from PIL import Image
for name in glob.glob(sys.argv[1] + "/*"):
    Image.open(name).load()
PY
[ -z "$(ls -A "$work/full" | grep -v '^frame_[0-9]*\.png$')" ] ||
    fail "a full disk left files beside the frames: $(ls -A "$work/full")"

# ---- a full disk while a folder of PNGs replaces an earlier one: that one stays whole
cp -r "$work/bars" "$work/earlier-frames"
(trap '' XFSZ; ulimit -f 4; exec env VGAPC_SECONDS=1 VGAPC_RECORD="$work/bars/" "$bars") \
    >/dev/null 2>"$work/err" </dev/null
status=$?
[ $status = 2 ] && [ "$(wc -l <"$work/err")" = 1 ] &&
    grep -q "VGAPC_RECORD: cannot write $work/bars/frame_[0-9]*\.png: File too large; the earlier $work/bars is as it was" "$work/err" ||
    fail "a full disk, over a recording of PNGs: status $status, $(cat "$work/err")"
diff -r "$work/earlier-frames" "$work/bars" >/dev/null || fail "a full disk changed the earlier recording of PNGs"
[ -z "$(ls -A "$work" | grep unfinished)" ] || fail "a full disk left $(ls -A "$work" | grep unfinished)"

# ---- a run killed outright: the earlier recording whole, and what the
# killed run left removed by the next run that writes in the folder
rm -rf "$work/killed" && mkdir "$work/killed"
cp "$work/earlier" "$work/killed/run.gif"
cp -r "$work/earlier-frames" "$work/killed/frames"
# Each killed run leaves its unfinished file or folder, which the next removes.
for record in run.gif frames; do
    env VGAPC_SECONDS=100000 VGAPC_RECORD="$work/killed/$record" "$tirlo" >/dev/null 2>&1 </dev/null &
    pid=$!
    for _ in $(seq 100); do ls -A "$work/killed" | grep -q "^\.$record\.unfinished-$pid-" && break; sleep 0.05; done
    sleep 0.3
    kill -9 $pid
    { wait $pid; } 2>/dev/null
    [ "$(ls -A "$work/killed" | grep unfinished)" = "$(ls -A "$work/killed" | grep "^\.$record\.unfinished-$pid-")" ] &&
        [ -n "$(ls -A "$work/killed" | grep unfinished)" ] ||
        fail "the run killed while recording $record left $(ls -A "$work/killed")"
done
cmp -s "$work/earlier" "$work/killed/run.gif" || fail "a killed run changed the earlier GIF"
diff -r "$work/earlier-frames" "$work/killed/frames" >/dev/null || fail "a killed run changed the earlier PNGs"
env VGAPC_SECONDS=0.5 VGAPC_RECORD="$work/killed/next.gif" "$bars" >/dev/null 2>"$work/err" </dev/null ||
    fail "the run after the killed ones: $(cat "$work/err")"
leaves_only "the run after the killed ones" "$work/killed" frames next.gif run.gif
# What a run still writing holds is no leftover: another run beside it leaves it be.
env VGAPC_SECONDS=100000 VGAPC_RECORD="$work/killed/long.gif" "$tirlo" >/dev/null 2>&1 </dev/null &
pid=$!
for _ in $(seq 100); do ls -A "$work/killed" | grep -q "^\.long\.gif\.unfinished-$pid-" && break; sleep 0.05; done
env VGAPC_SECONDS=0.5 VGAPC_RECORD="$work/killed/next.gif" "$bars" >/dev/null 2>&1 </dev/null
ls -A "$work/killed" | grep -q "^\.long\.gif\.unfinished-$pid-" || fail "a run removed the GIF another was writing"
kill -TERM $pid
{ wait $pid; } 2>/dev/null
"$python" "$support/complete_gif.py" "$work/killed/long.gif" 1 || fail "the GIF of the run beside another"
leaves_only "two runs side by side" "$work/killed" frames long.gif next.gif run.gif

# ---- a symbolic link as the recording: written where it points, the link kept
ln -s "linked/run.gif" "$work/link.gif"
mkdir "$work/linked"
env VGAPC_SECONDS=0.5 VGAPC_RECORD="$work/link.gif" "$bars" >/dev/null 2>"$work/err" </dev/null ||
    fail "a recording through a dangling link: $(cat "$work/err")"
[ -L "$work/link.gif" ] || fail "the dangling link was replaced"
"$python" "$support/complete_gif.py" "$work/linked/run.gif" 1 || fail "no GIF where the link points"

# ---- a second signal: the run ends at once, the earlier GIF as it was, nothing left
for signal in TERM INT; do
    rm -rf "$work/cut" && mkdir "$work/cut"
    cp "$work/earlier" "$work/cut/run.gif"
    env --default-signal=INT VGAPC_SECONDS=100000 VGAPC_RECORD="$work/cut/run.gif" "$tirlo" \
        >/dev/null 2>&1 </dev/null &
    pid=$!
    sleep 0.5
    kill -s $signal $pid
    kill -s $signal $pid
    for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && { fail "SIG$signal twice did not end the run"; kill -9 $pid; }
    { wait $pid; } 2>/dev/null
    status=$?
    [ $status = $((128 + $(kill -l $signal))) ] || fail "SIG$signal twice: status $status"
    # The second signal ends the run unless it came when the GIF was complete.
    cmp -s "$work/earlier" "$work/cut/run.gif" ||
        "$python" "$support/complete_gif.py" "$work/cut/run.gif" 1 ||
        fail "SIG$signal twice: neither the earlier file nor a complete GIF"
    leaves_only "SIG$signal twice" "$work/cut" run.gif
done

# ---- two runs recording to one GIF: both succeed, and the GIF is whole
rm -rf "$work/both" && mkdir "$work/both"
for run in 1 2; do
    env VGAPC_KEYS=1500:space VGAPC_RECORD="$work/both/run.gif" "$tirlo" \
        >/dev/null 2>&1 </dev/null &
    eval "pid$run=\$!"
done
wait "$pid1" || fail "the first of two runs to one GIF: status $?"
wait "$pid2" || fail "the second of two runs to one GIF: status $?"
"$python" "$support/complete_gif.py" "$work/both/run.gif" 10 ||
    fail "two runs to one GIF left no complete GIF"
leaves_only "two runs to one GIF" "$work/both" run.gif
finish "GIF frames are the PNG frames, stills the frames of their times; full disks, second signals and two runs lose nothing"
