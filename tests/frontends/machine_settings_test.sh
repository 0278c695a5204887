#!/bin/bash
# The kind of PC from the environment: VGAPC_BUS and VGAPC_SCANOUT take the
# values they name; any other value stops the program before it starts, with
# status 2 and one line on stderr.
# Usage: machine_settings_test.sh BIN_DIR DATA_DIR
set -u
demo=$1/guide_platform_demo
[ -x "$demo" ] || { echo "missing $demo"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for setting in VGAPC_BUS=isa VGAPC_BUS=local VGAPC_BUS=instant VGAPC_SCANOUT=beam VGAPC_SCANOUT=frame; do
    env "$setting" VGAPC_FRONTEND=headless VGAPC_SECONDS=0.2 "$demo" >/dev/null 2>"$work/err" ||
        fail "$setting: status $?"
    [ -s "$work/err" ] && fail "$setting: $(cat "$work/err")"
done
for setting in VGAPC_BUS=pci VGAPC_BUS=ISA "VGAPC_BUS=isa x" VGAPC_SCANOUT=line "VGAPC_SCANOUT=$(printf 'a\nb')"; do
    rm -f "$work/stats"
    env "$setting" VGAPC_FRONTEND=headless VGAPC_SECONDS=0.2 VGAPC_STATS="$work/stats" "$demo" \
        >/dev/null 2>"$work/err"
    status=$?
    [ $status = 2 ] || fail "$setting: status $status, not 2"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$setting: not one line: $(cat "$work/err")"
    grep -q "${setting%%=*}: expected " "$work/err" || fail "$setting: $(cat "$work/err")"
    [ -e "$work/stats" ] && fail "$setting: the program ran"
done
echo "PASS: the machine settings take their values and refuse others"
