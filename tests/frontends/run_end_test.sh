#!/usr/bin/env bash
# How a headless run starts and ends, as a user meets it: every malformed
# VGAPC_* setting refused with one line and status 2 before the program runs;
# the program's own status; the default time limit; a program stopped at the
# limit; SIGTERM, SIGINT and SIGHUP with the console output kept and the GIF
# complete; PNG folders replaced whole; GIF delays of 2 cs or more.
#   bash run_end_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
program=$bin/../tests/key_wait_program  # the tests' own program, beside them
tirlo=$bin/tirlo
python=/usr/bin/python3
support=$(dirname "$0")/../support
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for p in "$program" "$tirlo"; do [ -x "$p" ] || { echo "missing $p"; exit 1; }; done
"$python" -c 'import PIL' 2>/dev/null || { echo "Pillow is not installed"; exit 77; }
waiting=$'\u0416\u0434\u0443 \u043a\u043b\u0430\u0432\u0438\u0448\u0443'  # the program's first line

# run PROGRAM NAME=VALUE...: the program headless with those settings, stdout
# and stderr in $work/out and $work/err, its status in $status.
# A guard against a run that never ends, wide enough for a sanitizer build.
run() {
    timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY VGAPC_FRONTEND=headless "${@:2}" "$1" \
        >"$work/out" 2>"$work/err" </dev/null
    status=$?
}

# ---- settings: each malformed one refused before the program runs
while IFS='|' read -r setting value; do
    [ -n "$setting" ] || continue
    run "$program" "$setting=$value"
    case_name="$setting='$value'"
    [ $status = 2 ] || fail "$case_name: status $status, wanted 2"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$case_name: stderr is not one line: $(cat "$work/err")"
    grep -q "^key_wait_program: $setting: " "$work/err" ||
        fail "$case_name: the line does not name it: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$case_name: the program ran: $(cat "$work/out")"
done <<EOF
VGAPC_KEYS|abc
VGAPC_KEYS|1500
VGAPC_KEYS|1500: space
VGAPC_KEYS|1e3:space
VGAPC_KEYS|1500:ab
VGAPC_KEYS|18446744073709551617:space
VGAPC_SECONDS|0
VGAPC_SECONDS|-1
VGAPC_SECONDS|abc
VGAPC_SECONDS|1e400
VGAPC_SCALE|2
VGAPC_FRONTEND|Window
VGAPC_STATS|$work/no/such/folder/stats
VGAPC_STATS|$work
VGAPC_RECORD|$work/no/such/folder/run.gif
VGAPC_RECORD|$python
VGAPC_RECORD|$work/x.mp4
VGAPC_RECORD|$work/RUN.Mp4
VGAPC_RECORD|$work/missing/a/b/
VGAPC_KEYS|1500:a,100:b
VGAPC_SECOND|1
VGAPC_PACE|real
EOF
# A refused recording makes nothing: no folder named like a video, no chain of folders.
for made in x.mp4 RUN.Mp4 missing; do
    [ -e "$work/$made" ] && fail "a refused VGAPC_RECORD made $work/$made"
done
# A value with a newline, or a path with one that cannot be written: still one line.
for setting in VGAPC_KEYS=$'1500:\nspace' VGAPC_RECORD="$work/no/such"$'\n'"folder/run.gif" \
               VGAPC_KEYS="$(head -c 100000 /dev/zero | tr '\0' x)"; do
    run "$program" "$setting"
    [ $status = 2 ] && [ "$(wc -l <"$work/err")" = 1 ] && [ "$(wc -c <"$work/err")" -lt 400 ] ||
        fail "${setting%%=*} of ${#setting} bytes: status $status, stderr $(wc -lc <"$work/err")"
done
# A refused run writes nothing: an earlier statistics file stays as it was.
echo "the statistics of an earlier run" >"$work/stats"
run "$program" VGAPC_STATS="$work/stats" VGAPC_RECORD="$work/no/such/folder/run.gif"
[ $status = 2 ] && [ "$(cat "$work/stats")" = "the statistics of an earlier run" ] ||
    fail "a refused recording: status $status, the statistics file holds '$(cat "$work/stats")'"
run "$program" VGAPC_STATS="$work/stats" VGAPC_KEYS=100:q
grep -q "^frames_presented=" "$work/stats" || fail "the statistics of a run: $(cat "$work/stats")"
[ -z "$(ls -A "$work" | grep unfinished)" ] || fail "the statistics left $(ls -A "$work" | grep unfinished)"

# ---- headless for want of a display, nothing recorded: said once, with how to record
env -u DISPLAY -u WAYLAND_DISPLAY VGAPC_KEYS=100:q "$program" >"$work/out" 2>"$work/err" </dev/null
status=$?
[ $status = 5 ] || fail "headless without a display: status $status"
[ "$(wc -l <"$work/err")" = 1 ] &&
    grep -q "^key_wait_program: no display .*VGAPC_RECORD=" "$work/err" ||
    fail "headless without a display is not said in one line: $(cat "$work/err")"
for asked in VGAPC_FRONTEND=headless VGAPC_RECORD="$work/quiet.gif"; do
    env -u DISPLAY -u WAYLAND_DISPLAY VGAPC_KEYS=100:q "$asked" "$program" \
        >/dev/null 2>"$work/err" </dev/null
    [ -s "$work/err" ] && fail "$asked without a display: $(cat "$work/err")"
done

# ---- the program's own status, its console output in UTF-8
run "$program" VGAPC_KEYS=200:a,400:q
[ $status = 5 ] || fail "a program that ends by itself: status $status, wanted 5"
[ "$(cat "$work/out")" = "$waiting"$'\nkey 97\nkey 113' ] || fail "console output: $(cat "$work/out")"

# ---- the default time limit: Esc after 60 s (after the last key), then stopped a second later
run "$program" VGAPC_KEYS=100:a
[ $status = 124 ] || fail "stopped at the default limit: status $status, wanted 124"
[ "$(cat "$work/out")" = "$waiting"$'\nkey 97\nkey 27' ] ||
    fail "output at the limit: $(cat "$work/out")"
grep -q "Esc typed at 60 s" "$work/err" ||
    fail "the default limit is not announced: $(cat "$work/err")"
grep -q "stopped" "$work/err" || fail "the stop is not announced: $(cat "$work/err")"
run "$program" VGAPC_SECONDS=2
[ $status = 124 ] || fail "stopped at VGAPC_SECONDS: status $status, wanted 124"
grep -q "Esc typed" "$work/err" && fail "a limit the user set is announced"
run "$tirlo"  # TIRLO ends on the Esc: its own status
[ $status = 0 ] || fail "TIRLO at the default limit: status $status"

# ---- signals: the run ends by the signal, the output and the GIF complete
for signal in TERM INT HUP; do
    rm -f "$work/cut.gif"
    # SIGINT as from a terminal: a shell's background job would ignore it.
    env --default-signal=INT -u DISPLAY VGAPC_FRONTEND=headless VGAPC_SECONDS=100000 \
        VGAPC_RECORD="$work/cut.gif" "$tirlo" >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    sleep 0.5
    kill -s $signal $pid
    for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then
        fail "SIG$signal did not end the run"
        kill -9 $pid
    fi
    { wait $pid; } 2>/dev/null  # without job control's notice
    status=$?
    [ $status = $((128 + $(kill -l $signal))) ] || fail "SIG$signal: status $status"
    "$python" "$support/complete_gif.py" "$work/cut.gif" 10 ||
        fail "SIG$signal: the GIF is not complete"
done
# Headless by default without a display.
env -u DISPLAY -u WAYLAND_DISPLAY VGAPC_SECONDS=100000 "$program" \
    >"$work/out" 2>/dev/null </dev/null &
pid=$!
sleep 0.3
kill -TERM $pid
{ wait $pid; } 2>/dev/null
status=$?
[ $status = 143 ] || fail "SIGTERM while waiting in getch: status $status"
[ "$(cat "$work/out")" = "$waiting" ] || fail "the console output was lost: $(cat "$work/out")"

# ---- a PNG folder: an earlier recording's replaced whole; one that holds
# other files refused, nothing in it touched; .GIF in any case
mkdir "$work/frames"
touch "$work/frames/frame_00999.png"
chmod 750 "$work/frames"
run "$program" VGAPC_KEYS=100:q VGAPC_RECORD="$work/frames"
[ $status = 5 ] || fail "recording PNGs: status $status"
[ -e "$work/frames/frame_00999.png" ] && fail "an earlier frame was left in the folder"
[ -s "$work/frames/frame_0000000.png" ] || fail "no first frame"
[ "$(stat -c %a "$work/frames")" = 750 ] || fail "the folder lost its mode: $(stat -c %a "$work/frames")"
touch "$work/frames/notes.txt"
ls "$work/frames" >"$work/before"
run "$program" VGAPC_KEYS=100:q VGAPC_RECORD="$work/frames/"
[ $status = 2 ] && grep -qF "VGAPC_RECORD: expected a .gif file, a .png file of the last frame or ms:FILE.png of the frame at that time, or a folder for PNG frames, in a folder that exists; $work/frames holds notes.txt, which is no frame of a recording" "$work/err" ||
    fail "a folder with other files: status $status, $(cat "$work/err")"
ls "$work/frames" | cmp -s - "$work/before" || fail "a refused recording changed the folder"
[ -z "$(ls -A "$work" | grep unfinished)" ] || fail "a refused recording left $(ls -A "$work" | grep unfinished)"
run "$program" VGAPC_KEYS=100:q VGAPC_RECORD="$work/UPPER.GIF"
[ -f "$work/UPPER.GIF" ] || fail "UPPER.GIF is not a GIF file"

# ---- the recording of `make run`: no delay below 2 cs, the total time kept
run "$tirlo" VGAPC_KEYS=3000:space VGAPC_RECORD="$work/tirlo.gif"
[ $status = 0 ] || fail "TIRLO recording: status $status"
"$python" - "$work/tirlo.gif" <<'PY' || fail "GIF delays"
import sys
from PIL import Image
gif = Image.open(sys.argv[1])
delays = []
try:
    while True:
        delays.append(gif.info["duration"])
        gif.seek(gif.tell() + 1)
except EOFError:
    pass
short = [d for d in delays if d < 20]
assert not short, f"{len(short)} of {len(delays)} delays below 2 cs"
total = sum(delays[:-1])  # the last frame stands for a second
assert 3300 <= total <= 3800, f"the frames last {total} ms"
PY

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "PASS: settings refused before the run, statuses, time limits, signals and recordings"
