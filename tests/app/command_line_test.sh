#!/usr/bin/env bash
# Every program and tool the build makes answers --help with its usage on
# stdout and status 0, running nothing, and where it lists the VGAPC_*
# settings (every program of the emulated PC, and pcxtool, whose show runs
# one) points to docs/running.md for more; refuses an option it does not know
# with one line on stderr and status 2; and a program of the emulated PC,
# which takes no arguments, refuses any argument so, before it starts. The
# folder holds the programs a user is given and no test's helper.
#   bash command_line_test.sh BIN_DIR DATA_DIR
set -u
bin=$(realpath "$1")
source "$(dirname "$0")/../support/script_support.sh"
unset DISPLAY WAYLAND_DISPLAY

# answer PROGRAM ARGUMENT...: run in the work folder, so that nothing it might
# write lands elsewhere; stdout, stderr and the status in $work/out, $work/err, $status.
answer() {
    (cd "$work/run" && timeout 60 "$@" >"$work/out" 2>"$work/err" </dev/null)
    status=$?
}

# refused CASE: status 2, one line on stderr naming the program, nothing on stdout.
refused() {
    [ $status = 2 ] || fail "$1: status $status, wanted 2"
    [ "$(wc -l <"$work/err")" = 1 ] && grep -q "^$name: " "$work/err" ||
        fail "$1: stderr is not one line naming $name: $(head -c 300 "$work/err")"
    [ -s "$work/out" ] && fail "$1: something on stdout: $(head -c 300 "$work/out")"
}

programs=0
for program in "$bin"/*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=$(basename "$program")
    programs=$((programs + 1))
    case $name in
        tirlo | tirsheet | pcxtool | cursorpics | examplepics) ;;
        guide_*) [ -f "$(dirname "$0")/../../examples/${name#guide_}.cpp" ] ||
            fail "$name is none of the guide's programs" ;;
        *) fail "$name is no program a user is given" ;;
    esac
    rm -rf "$work/run" && mkdir "$work/run"
    answer "$program" --help
    [ $status = 0 ] || fail "$name --help: status $status: $(head -c 300 "$work/err")"
    head -n 1 "$work/out" | grep -q "^usage: $name" ||
        fail "$name --help: no usage: $(head -c 300 "$work/out")"
    [ -s "$work/err" ] && fail "$name --help: something on stderr: $(head -c 300 "$work/err")"
    [ -z "$(ls -A "$work/run")" ] || fail "$name --help wrote $(ls -A "$work/run")"
    takes_none=$(grep -c "takes no arguments" "$work/out")
    if [ "$takes_none" != 0 ] || [ "$name" = pcxtool ]; then
        grep -q "VGAPC_RECORD" "$work/out" || fail "$name --help lists no VGAPC_* settings"
        grep -q "docs/running.md" "$work/out" || fail "$name --help does not point to docs/running.md"
    fi
    grep -q "README" "$work/out" && fail "$name --help points to the README: $(grep README "$work/out")"
    answer "$program" --no-such-option
    refused "$name --no-such-option"
    if [ "$takes_none" != 0 ]; then
        answer "$program" picture.pcx
        refused "$name picture.pcx"
        grep -q "takes no arguments" "$work/err" || fail "$name picture.pcx: $(cat "$work/err")"
    fi
done
[ $programs -ge 20 ] || fail "only $programs programs in $bin"
finish "the $programs programs and tools answer --help and refuse what they do not take"
