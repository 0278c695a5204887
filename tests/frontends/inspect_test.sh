#!/bin/bash
# VGAPC_INSPECT as a user runs it, headless: TIRLO's snapshots written as JSON
# (and one as the inspector's picture) at the emulated times asked for, each
# at the end of the first frame at or after its time, with the mode's
# registers and the frame's port writes; a
# snapshot due after the program's end holds the PC as it left it and says
# so; an earlier file of the name is replaced whole; a folder that cannot be
# written in stops the run before it starts (status 2), writing nothing.
# Usage: inspect_test.sh BIN_DIR DATA_DIR
set -u
tirlo=$1/tirlo
[ -x "$tirlo" ] || { echo "missing $tirlo"; exit 1; }
source "$(dirname "$0")/../support/script_support.sh"

echo "an earlier file" >"$work/early.json"
VGAPC_FRONTEND=headless VGAPC_KEYS=2000:space \
    VGAPC_INSPECT="500:$work/early.json,1500:$work/later.json,1500:$work/later.png,60000:$work/end.json" \
    "$tirlo" >/dev/null 2>"$work/err"
status=$?
[ $status = 0 ] || fail "the run ended with status $status: $(cat "$work/err")"
grep -qx "tirlo: VGAPC_INSPECT: the program ended at [0-9.]* s of emulated time: $work/end.json holds the PC as it left it" \
    "$work/err" || fail "the snapshot after the end is not told: $(cat "$work/err")"
[ "$(identify -format '%m %w x %h' "$work/later.png" 2>/dev/null)" = "PNG 1280 x 960" ] ||
    fail "later.png is not the inspector's picture: $(identify "$work/later.png" 2>&1)"
python3 - "$work" <<'PYTHON' || fail "the snapshots are not what was asked for"
import json, sys
work = sys.argv[1]
def load(name):
    with open(f"{work}/{name}") as f:
        return json.load(f)
early, later, end = load("early.json"), load("later.json"), load("end.json")
frame_ns = 1e9 * 800 * 525 / 25175000
for snapshot, due_ms in ((early, 500), (later, 1500)):
    assert due_ms <= snapshot["ms"] < due_ms + frame_ns / 1e6, (due_ms, snapshot["ms"])
    assert snapshot["beam"]["line"] == 492, snapshot["beam"]
    graphics = {r["name"]: r for r in snapshot["graphics"]["registers"]}
    assert graphics["Graphics Mode"]["text"].startswith("write mode 0, read mode 0"), graphics
    assert graphics["Bit Mask"]["value"] == 255
    assert snapshot["biosData"]["videoMode"] == 0x12
    assert snapshot["palette"][6]["dacIndex"] == 20
    writes = snapshot["portWrites"]
    assert writes and all(w["ns"] <= snapshot["ns"] for w in writes), len(writes)
    assert snapshot["displayMemory"]["writes"] > 0
assert later["frame"] > early["frame"]
# The end: text mode 3 again, after the fade to black.
assert end["biosData"]["videoMode"] == 3, end["biosData"]
assert end["ms"] < 60000
PYTHON

# A folder that is not there, or cannot be written in (but by root): nothing runs.
paths=("$work/missing/a.json")
if [ "$(id -u)" != 0 ]; then
    mkdir "$work/locked" && chmod 555 "$work/locked" && paths+=("$work/locked/a.json")
fi
for path in "${paths[@]}"; do
    VGAPC_FRONTEND=headless VGAPC_SECONDS=1 VGAPC_STATS="$work/stats" VGAPC_INSPECT="100:$path" \
        "$tirlo" >/dev/null 2>"$work/err"
    status=$?
    [ $status = 2 ] || fail "$path: status $status, not 2"
    [ "$(wc -l <"$work/err")" = 1 ] && grep -q "^tirlo: VGAPC_INSPECT: expected .*; " "$work/err" ||
        fail "$path: $(cat "$work/err")"
    [ -e "$path" ] && fail "$path was written"
    [ -s "$work/stats" ] && fail "$path: the program ran"
done
finish "the snapshots are written at their times, the one after the end from the state left"
