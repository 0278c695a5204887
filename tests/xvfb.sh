# Sourced by the window tests: an Xvfb server of their own on a free display.
#   start_xvfb WORK_DIR   starts it and exports DISPLAY; fails if it does not come up
#   stop_xvfb             ends it
xvfb_pid=""

start_xvfb() {
    local display="" n
    for n in $(seq 90 250); do
        if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then display=:$n; break; fi
    done
    [ -n "$display" ] || return 1
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        kill -0 $xvfb_pid 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

stop_xvfb() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}
