#!/bin/bash
# How a run in a real SDL window under Xvfb ends, as a user meets it: the
# window destroyed by another client ends it like a close (status 0), with
# and without a window manager (evilwm); the client killed or the X server
# gone ends it at once with one line and status 3; SIGTERM, SIGINT and SIGHUP
# end it with the console output kept and the recording complete, with and
# without a window manager, and also while the X server does not answer; a
# display that cannot be reached, or none, is said in one line with status 3;
# scripted keys and recordings work in the window too; a scale the desktop
# cannot hold is refused with status 2.
# Usage: window_end_test.sh BIN_DIR DATA_DIR
set -u
bin=$1
program=$bin/../tests/key_wait_program  # the tests' own program, beside them
tirlo=$bin/tirlo
python=/usr/bin/python3

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
for tool in xdotool evilwm; do
    command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done
for p in "$program" "$tirlo"; do [ -x "$p" ] || { echo "missing $p"; exit 1; }; done
"$python" -c 'import PIL' 2>/dev/null || { echo "Pillow is not installed"; exit 77; }

source "$(dirname "$0")/../support/xvfb.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
waiting=$'\u0416\u0434\u0443 \u043a\u043b\u0430\u0432\u0438\u0448\u0443'  # the program's first line

start_xvfb "$work" || { echo "FAIL: Xvfb did not start"; exit 1; }

# open PROGRAM NAME=VALUE...: the program in a window with those settings,
# stdout and stderr in $work/out and $work/err; its window id in $window.
open() {
    # SIGINT as from a terminal: a shell's background job would ignore it.
    env --default-signal=INT VGAPC_FRONTEND=window VGAPC_SCALE=1 "${@:2}" "$1" \
        >"$work/out" 2>"$work/err" </dev/null &
    program_pid=$!
    local title
    title=$(basename "$1")
    window=$(timeout 20 xdotool search --sync --name "^${title^^}\$" | head -n 1)
    [ -n "$window" ] || fail "no window for $1"
}

# ended CASE WANTED: the program ended with status WANTED within 10 s.
ended() {
    exit_status $program_pid
    status=$?
    [ $status = 124 ] && kill -9 $program_pid 2>/dev/null
    program_pid=""
    [ $status = "$2" ] || fail "$1: status $status, wanted $2: $(cat "$work/err")"
}

one_line() {  # CASE TEXT: stderr is one line that holds TEXT
    [ "$(wc -l <"$work/err")" = 1 ] && grep -qF "$2" "$work/err" ||
        fail "$1: stderr is not one line with '$2': $(cat "$work/err")"
}

complete_gif() {  # CASE FILE FEWEST-FRAMES
    "$python" "$(dirname "$0")/../support/complete_gif.py" "$2" "$3" ||
        fail "$1: the GIF is not complete"
}

# ends_as_documented LABEL: the window destroyed by another client ends the
# run like a close, the program waiting for a key or animating; a signal ends
# it by that signal, the console output kept and the recording complete.
ends_as_documented() {
    local signal
    open "$tirlo"
    sleep 0.5
    xdotool windowclose "$window"
    ended "$1: windowclose of TIRLO" 0
    open "$program"
    sleep 0.5
    xdotool windowclose "$window"
    ended "$1: windowclose" 0
    [ "$(cat "$work/out")" = "$waiting" ] ||
        fail "$1: windowclose: the console output: $(cat "$work/out")"
    for signal in TERM INT HUP; do
        open "$program" VGAPC_RECORD="$work/signal.gif"
        sleep 0.5
        kill -s $signal $program_pid
        ended "$1: SIG$signal" $((128 + $(kill -l $signal)))
        [ "$(cat "$work/out")" = "$waiting" ] ||
            fail "$1: SIG$signal: the console output: $(cat "$work/out")"
        complete_gif "$1: SIG$signal" "$work/signal.gif" 1
    done
}

# ---- destroyed by another client, and signals: without a window manager and with one
ends_as_documented "no window manager"
evilwm >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5
kill -0 $wm_pid 2>/dev/null || fail "evilwm did not start"
ends_as_documented "evilwm"
kill $wm_pid
wait $wm_pid 2>/dev/null

# ---- a signal while the X server does not answer: the run ends by it all the same
open "$tirlo"
sleep 0.5
kill -STOP $xvfb_pid
sleep 0.5
kill -TERM $program_pid
ended "SIGTERM with the X server stopped" 143
kill -CONT $xvfb_pid

# ---- the client killed, as a window manager does: one line, status 3
open "$program"
sleep 0.5
xdotool windowkill "$window"
ended "windowkill" 3
one_line "windowkill" "lost the connection to the display"


# ---- scripted keys and a recording in the window
open "$program" VGAPC_KEYS=300:a,600:q
ended "scripted keys" 5
[ "$(cat "$work/out")" = "$waiting"$'\nkey 97\nkey 113' ] || fail "scripted keys: $(cat "$work/out")"
open "$tirlo" VGAPC_KEYS=1000:space VGAPC_RECORD="$work/tirlo.gif"
ended "TIRLO recorded in the window" 0
complete_gif "TIRLO recorded in the window" "$work/tirlo.gif" 30

# ---- a scale the desktop (1280 x 1024) cannot hold
timeout 20 env VGAPC_FRONTEND=window VGAPC_SCALE=3 "$program" >"$work/out" 2>"$work/err" </dev/null
status=$?
[ $status = 2 ] || fail "VGAPC_SCALE=3: status $status, wanted 2"
one_line "VGAPC_SCALE=3" \
    "VGAPC_SCALE: expected a whole number from 1 up to what the desktop holds; the desktop holds 2 x"
[ -s "$work/out" ] && fail "VGAPC_SCALE=3: the program ran"

# ---- no display to reach, or none at all
for display in :99999 ""; do
    timeout 20 env -u WAYLAND_DISPLAY DISPLAY="$display" VGAPC_FRONTEND=window "$program" \
        >"$work/out" 2>"$work/err" </dev/null
    status=$?
    [ $status = 3 ] || fail "DISPLAY='$display': status $status, wanted 3"
    one_line "DISPLAY='$display'" "no window:"
    [ -s "$work/out" ] && fail "DISPLAY='$display': the program ran"
done

# ---- the X server ends under the program
open "$tirlo"
sleep 0.5
stop_xvfb
ended "the X server ended" 3
one_line "the X server ended" "lost the connection to the display"

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "PASS: windows destroyed, killed and lost, signals, unreachable displays, scripts and recordings"
