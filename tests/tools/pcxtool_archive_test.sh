#!/usr/bin/env bash
# pcxtool archive on real files: pictures appended and found, listed,
# extracted byte for byte, decoded into PNGs equal to those of their own
# files, shown headless; missing archives, numbers and bad pictures refused
# with one line and status 2, and every failing call leaving the archive as
# it was.
#   bash pcxtool_archive_test.sh BIN_DIR DATA_DIR
set -u
source "$(dirname "$0")/pcxtool_checks.sh"

says() {  # TEXT: stdout has it
    grep -qF -- "$1" "$work/out" || fail "stdout lacks '$1': $(cat "$work/out")"
}

# refused STDERR-TEXT ARGS...: status 2, one line on stderr naming the defect,
# no output file, the archive byte for byte as it was.
refused() {
    local text=$1; shift
    rm -f "$work/o"
    [ -e "$arc" ] && cp "$arc" "$work/before"
    expect 2 "$@"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "pcxtool $*: stderr is not one line: $(cat "$work/err")"
    grep -qF -- "$text" "$work/err" || fail "pcxtool $*: stderr lacks '$text': $(cat "$work/err")"
    [ ! -e "$work/o" ] || fail "pcxtool $*: wrote an output file"
    if [ -e "$work/before" ]; then
        cmp -s "$arc" "$work/before" || fail "pcxtool $*: changed the archive"
        rm -f "$work/before"
    fi
}

arc="$work/pictures.arc"
kde="$data/16color-200x168-kimageformats.pcx"
rose="$data/rose-38x48-twelvemonkeys.pcx"
tiny="$data/tiny-3x3-pcxcrate.pcx"

# ---- add: the archive made, pictures appended, one found again
expect 0 archive add "$arc" 1 "$kde"
says "created $arc"
says "picture 1 appended at 0"
expect 0 archive add "$arc" 2 "$rose"
says "picture 2 appended at $((8 + $(stat -c %s "$kde")))"
expect 0 archive add "$arc" -300 "$tiny"
expect 0 archive add "$arc" 2 "$tiny"
says "picture 2 found at $((8 + $(stat -c %s "$kde")));"
[ "$(stat -c %s "$arc")" -eq $((24 + $(stat -c %s "$kde") + $(stat -c %s "$rose") + $(stat -c %s "$tiny"))) ] ||
    fail "the archive holds $(stat -c %s "$arc") bytes"

# ---- list
expect 0 archive list "$arc"
says "picture 1 at 0: 200 x 168, $(stat -c %s "$kde") bytes, decodes yes"
says "picture 2 at $((8 + $(stat -c %s "$kde"))): 38 x 48"
says "picture -300 at"
[ "$(wc -l <"$work/out")" -eq 3 ] || fail "list: $(cat "$work/out")"
: >"$work/empty.arc"
expect 0 archive list "$work/empty.arc"
says "no entries"

# ---- extract: the picture's own bytes; png: what png makes of its own file
for n in 1 2 -300; do
    case $n in 1) own=$kde ;; 2) own=$rose ;; *) own=$tiny ;; esac
    expect 0 archive extract "$arc" "$n" "$work/x.pcx"
    cmp -s "$work/x.pcx" "$own" || fail "extract $n differs from $own"
    expect 0 archive png "$arc" "$n" "$work/a.png"
    expect 0 png "$own" "$work/b.png"
    cmp -s "$work/a.png" "$work/b.png" || fail "archive png $n differs from png of $own"
done
expect 0 archive png "$arc" 1 "$work/w.png" --window 13,20,61,40
expect 0 png "$kde" "$work/v.png" --window 13,20,61,40
cmp -s "$work/w.png" "$work/v.png" || fail "archive png --window differs"

# ---- show, headless: the picture as show draws it from its own file
VGAPC_FRONTEND=headless VGAPC_KEYS=300:esc VGAPC_RECORD="$work/from_archive" \
    "$tool" archive show "$arc" 2 --at 40,30 >/dev/null 2>"$work/err" || fail "archive show: $(cat "$work/err")"
VGAPC_FRONTEND=headless VGAPC_KEYS=300:esc VGAPC_RECORD="$work/from_file" \
    "$tool" show "$rose" --at 40,30 >/dev/null 2>&1 || fail "show of the file"
a=$(ls "$work"/from_archive/frame_*.png 2>/dev/null | tail -n 1)
b=$(ls "$work"/from_file/frame_*.png 2>/dev/null | tail -n 1)
if [ -n "$a" ] && [ -n "$b" ]; then
    cmp -s "$a" "$b" || fail "archive show draws differently from show"
else
    fail "show presented no frame"
fi

# ---- refusals: nothing half-done
refused "cannot open: No such file" archive list "$work/missing.arc"
refused "no picture 9 in the archive" archive extract "$arc" 9 "$work/o"
refused "no picture 9 in the archive" archive png "$arc" 9 "$work/o"
refused "no picture 9 in the archive" archive show "$arc" 9
refused "not a PCX file" archive add "$arc" 9 "$2/pcx/README.md"
refused "not a 16-colour planar picture" archive add "$arc" 9 "$data/animals-239x157-3planes-twelvemonkeys.pcx"
refused "cannot open: No such file" archive add "$arc" 9 "$work/missing.pcx"
refused "a picture number is a whole number from -32768 to 32767, not '40000'" archive extract "$arc" 40000 "$work/o"
refused "a picture number is a whole number" archive add "$arc" x "$kde"
refused "a directory" archive list "$work"
refused "archive add: wants ARCHIVE, N and FILE" archive add "$arc" 3
refused "unknown command 'archive frob'" archive frob "$arc"
head -c 1000 "$kde" >"$work/cut.pcx"
refused "ends before the last scan line" archive add "$arc" 9 "$work/cut.pcx"
# The first add into a new archive fails: no archive is left behind.
refused "cannot open: No such file" archive add "$work/new.arc" 1 "$work/missing.pcx"
[ ! -e "$work/new.arc" ] || fail "a failed first add left an archive"
# A picture that the archive holds but the library does not decode.
printf 'aaabbb\007\000' >>"$arc"
cat "$work/cut.pcx" >>"$arc"
refused "ends before the last scan line" archive extract "$arc" 7 "$work/o"
expect 0 archive list "$arc"
says "picture 7 at"
grep -F "picture 7" "$work/out" | grep -qF "decodes no: file ends before the last scan line" ||
    fail "list of a cut picture: $(cat "$work/out")"

finish "pcxtool archive"
