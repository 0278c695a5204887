#!/usr/bin/env bash
# pcxtool on good and bad files: exit status, the PNG it writes against the
# reference PNGs (through netpbm's pngtopnm, and Pillow where installed), raw
# buffers from a stream and from memory, wrong arguments, and output files
# that are complete or untouched.
#   bash pcxtool_test.sh BIN_DIR DATA_DIR
set -u
source "$(dirname "$0")/pcxtool_checks.sh"

# refused STDERR-TEXT ARGS...: exit status 2, one line on stderr naming the defect, no output file.
refused() {
    local text=$1; shift
    rm -f "$work/o"
    expect 2 "$@"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "pcxtool $*: stderr is not one line: $(cat "$work/err")"
    grep -qF -- "$text" "$work/err" || fail "pcxtool $*: stderr lacks '$text': $(cat "$work/err")"
    [ ! -e "$work/o" ] || fail "pcxtool $*: wrote an output file"
}

same_pixels() {  # PNG PNG [pamcut arguments for the second]: equal as RGB through netpbm
    pngtopnm "$1" >"$work/a.ppm" 2>/dev/null || { fail "pngtopnm $1"; return; }
    if [ $# -gt 2 ]; then
        pngtopnm "$2" 2>/dev/null | pamcut "${@:3}" | pnmtopnm -plain >"$work/b.ppm"
        pnmtopnm -plain "$work/a.ppm" >"$work/a2.ppm" && mv "$work/a2.ppm" "$work/a.ppm"
    else
        pngtopnm "$2" >"$work/b.ppm" 2>/dev/null
    fi
    cmp -s "$work/a.ppm" "$work/b.ppm" || fail "$1 differs from $2 $*"
}

pillow=""
for py in python3 /usr/bin/python3; do
    if command -v "$py" >/dev/null && "$py" -c 'import PIL' 2>/dev/null; then pillow=$py; break; fi
done

# ---- info: the fields, and whether the picture decodes as png would decode it
expect 0 info "$data/16color-200x168-kimageformats.pcx"
for line in "size 200 x 168" "nplanes 4" "bplin 25" "headerPCX accepts yes" "16-colour planar yes" \
            "palette 000000 800000 008000" "decodes yes"; do
    grep -qF "$line" "$work/out" || fail "info lacks '$line'"
done
expect 2 info "$data/input-70x46-24bit-twelvemonkeys.pcx"
grep -qF "headerPCX accepts no: 8 bits per pixel" "$work/out" || fail "info of the 24-bit file: $(cat "$work/out")"
grep -qF "decodes no: header rejected: 8 bits per pixel" "$work/out" || fail "info of the 24-bit file: $(cat "$work/out")"
# A 3-plane picture: headerPCX takes it, png does not, and info says both.
expect 2 info "$data/animals-239x157-3planes-twelvemonkeys.pcx"
grep -qF "16-colour planar no (nplanes 3, bitpx 1)" "$work/out" || fail "info of a 3-plane file"
grep -qF "decodes no: not a 16-colour planar picture (nplanes 3, bitpx 1" "$work/out" ||
    fail "info of a 3-plane file: $(cat "$work/out")"
cp "$work/err" "$work/info.err"
expect 2 png "$data/animals-239x157-3planes-twelvemonkeys.pcx" "$work/o"
cmp -s "$work/err" "$work/info.err" || fail "info and png refuse the 3-plane file differently"

# ---- png against the references
for name in 16color-200x168-kimageformats tiny-3x3-pcxcrate rose-38x48-twelvemonkeys; do
    expect 0 png "$data/$name.pcx" "$work/$name.png"
    same_pixels "$work/$name.png" "$data/$name.png"
    if [ -n "$pillow" ]; then
        "$pillow" - "$work/$name.png" "$data/$name.png" <<'EOF' || fail "Pillow: $name differs"
import sys
from PIL import Image
a, b = (Image.open(p) for p in sys.argv[1:3])
assert a.mode == "P" and a.size == b.size, (a.mode, a.size, b.size)
sys.exit(0 if list(a.convert("RGB").getdata()) == list(b.convert("RGB").getdata()) else 1)
EOF
    fi
done
expect 0 png "$data/16color-200x168-kimageformats.pcx" "$work/window.png" --window 13,20,61,40
same_pixels "$work/window.png" "$data/16color-200x168-kimageformats.png" -left 13 -top 20 -width 61 -height 40
expect 0 png "$data/rose-38x48-twelvemonkeys.pcx" "$work/rest.png" --window 5,7,-1,-1
same_pixels "$work/rest.png" "$data/rose-38x48-twelvemonkeys.png" -left 5 -top 7

# ---- buffer: the size getPCX writes, header words, stream and memory alike
file="$data/16color-200x168-kimageformats.pcx"
expect 0 buffer "$file" "$work/s.buf"
expect 0 buffer "$file" "$work/m.buf" --memory
[ "$(stat -c %s "$work/s.buf")" -eq $((4 + 168 * 4 * 25)) ] || fail "buffer size $(stat -c %s "$work/s.buf")"
[ "$(od -An -tu2 -N4 "$work/s.buf" | tr -s ' ')" = " 199 167" ] || fail "buffer header words"
cmp -s "$work/s.buf" "$work/m.buf" || fail "stream and memory buffers differ"
expect 0 buffer "$file" "$work/sw.buf" --window 3,1,17,2
expect 0 buffer "$file" "$work/mw.buf" --window 3,1,17,2 --memory
[ "$(stat -c %s "$work/sw.buf")" -eq $((4 + 2 * 4 * 3)) ] || fail "window buffer size"
cmp -s "$work/sw.buf" "$work/mw.buf" || fail "stream and memory window buffers differ"

# ---- bad files and arguments
refused "not a 16-colour planar picture (nplanes 3, bitpx 1" png "$data/animals-239x157-3planes-twelvemonkeys.pcx" "$work/o"
refused "not a 16-colour planar picture (nplanes 3, bitpx 1" buffer "$data/icondoc-640x350-3planes-kimageformats.pcx" "$work/o"
refused "not a 16-colour planar picture (nplanes 1, bitpx 2" png "$data/cga-320x200-2bpp-kimageformats.pcx" "$work/o"
refused "not a 16-colour planar picture (nplanes 1, bitpx 1" buffer "$data/darkstar-88x52-mono-twelvemonkeys.pcx" "$work/o" --memory
refused "header rejected: 8 bits per pixel" png "$data/input-70x46-24bit-twelvemonkeys.pcx" "$work/o"

head -c 1000 "$file" >"$work/cut.pcx"
refused "file ends before the last scan line of the picture" png "$work/cut.pcx" "$work/o"
refused "file ends before the last scan line of the picture" buffer "$work/cut.pcx" "$work/o" --memory
refused "file ends before the last scan line of the window" png "$work/cut.pcx" "$work/o" --window 0,0,20,100
refused "file ends before the last scan line of the picture" info "$work/cut.pcx"
expect 0 png "$work/cut.pcx" "$work/top.png" --window 0,0,200,2  # the first lines are all there
head -c 100 "$file" >"$work/short.pcx"
refused "file ends within the 128-byte header" png "$work/short.pcx" "$work/o"
refused "file ends within the 128-byte header" info "$work/short.pcx"

patch_byte() {  # FILE OFFSET OCTAL-VALUE OUT
    cp "$1" "$4" && printf "\\$3" | dd of="$4" bs=1 seek="$2" conv=notrunc status=none
}
patch_byte "$file" 66 012 "$work/narrow.pcx"   # bplin 10 for 200 pixels
refused "bytes per line 10 too small for the width" png "$work/narrow.pcx" "$work/o"
patch_byte "$file" 9 377 "$work/x2.pcx"        # x2 = 0xFFC7: left of x1
refused "right column x2 lies left of x1" buffer "$work/x2.pcx" "$work/o"
patch_byte "$file" 2 002 "$work/encod.pcx"
refused "header rejected: encoding 2" png "$work/encod.pcx" "$work/o"

refused "window outside the 200 x 168 picture: it reaches past the right edge (DX + W = 210)" \
    png "$file" "$work/o" --window 190,0,20,5
refused "window outside the 200 x 168 picture: it reaches past the bottom edge (DY + H = 170)" \
    png "$file" "$work/o" --window 0,160,5,10
refused "window outside the 200 x 168 picture: it starts left of it (DX -1)" buffer "$file" "$work/o" --window -1,0,5,5
refused "window outside the 200 x 168 picture: it starts below its bottom edge (DY 168)" \
    png "$file" "$work/o" --window 0,168,-1,-1
# Numbers beyond 16 bits are refused by name, before any arithmetic on them.
refused "--window: DX 2147483647 is outside -32768 to 32767" png "$file" "$work/o" --window 2147483647,0,1,1
refused "--window: W 2147483647 is outside -32768 to 32767" png "$file" "$work/o" --window 1,0,2147483647,1
refused "--window: H 99999999999999999999 is outside -32768 to 32767" buffer "$file" "$work/o" \
    --window 0,0,1,99999999999999999999
refused "--window: W is -1 (the rest) or 1 to 32767, not 0" png "$file" "$work/o" --window 0,0,0,1
refused "--window wants DX,DY,W,H, not 1,2,3,4,5" png "$file" "$work/o" --window 1,2,3,4,5
refused "--window wants DX,DY,W,H, not 1,,3,4" png "$file" "$work/o" --window 1,,3,4
refused "--window wants DX,DY,W,H" png "$file" "$work/o" --window 1,2
refused "--window wants DX,DY,W,H" png "$file" "$work/o" --window
refused "cannot open" png "$work/missing.pcx" "$work/o"
refused "$work: is a directory, not a PCX file" info "$work"
: >"$work/empty.pcx"
refused "empty.pcx: empty file" png "$work/empty.pcx" "$work/o"
refused "not a PCX file: it begins with 0x23" info "$(dirname "$0")/pcxtool_test.sh"

# ---- what info notes: a first pixel not at a byte's bit 7, data said to be uncompressed
patch_word() {  # FILE OFFSET VALUE: a little-endian 16-bit field, in place
    printf "\\$(printf %o $(($3 & 255)))\\$(printf %o $(($3 >> 8)))" |
        dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
cp "$file" "$work/x1.pcx" && patch_word "$work/x1.pcx" 4 3 && patch_word "$work/x1.pcx" 8 202
expect 0 info "$work/x1.pcx"
grep -qxF "note: x1 3 is not a multiple of 8: the library takes each line's first pixel from bit position 3 \
of its plane rows, where most other decoders start at position 0 (bit 7 of the first byte); their pictures lie \
3 columns apart, and the library reads its last 3 columns, past the plane rows, as colour 0" "$work/out" ||
    fail "info of x1 3: $(grep note "$work/out")"
grep -qxF "decodes yes" "$work/out" || fail "info of x1 3: $(tail -n 1 "$work/out")"
patch_byte "$file" 2 000 "$work/encod0.pcx"
expect 0 info "$work/encod0.pcx"
grep -qxF "note: encod 0 says the data is uncompressed, but the library decodes it as run-length all the same" \
    "$work/out" || fail "info of encod 0: $(grep note "$work/out")"
expect 0 info "$file"
! grep -q "^note" "$work/out" || fail "info notes on a plain picture: $(grep note "$work/out")"

# ---- inputs: read once and bounded; - is standard input
# A device without end: settled by its first byte, at once.
timeout 60 "$tool" info /dev/zero >"$work/out" 2>"$work/err"
[ $? = 2 ] && grep -qF "/dev/zero: not a PCX file: it begins with 0x00" "$work/err" || fail "info /dev/zero: $(cat "$work/err")"
timeout 60 "$tool" png /dev/zero "$work/o" 2>"$work/err"
[ $? = 2 ] && [ ! -e "$work/o" ] || fail "png /dev/zero: $(cat "$work/err")"
# A named pipe with a writer, opened once.
mkfifo "$work/pipe"
cat "$file" >"$work/pipe" &
timeout 60 "$tool" png "$work/pipe" "$work/piped.png" 2>"$work/err" || fail "png of a pipe: $(cat "$work/err")"
wait
expect 0 png "$file" "$work/direct.png"
cmp -s "$work/piped.png" "$work/direct.png" || fail "png of a pipe differs from png of the file"
for input in - /dev/stdin; do
    "$tool" png "$input" "$work/stdin.png" <"$file" 2>"$work/err" || fail "png $input: $(cat "$work/err")"
    cmp -s "$work/stdin.png" "$work/direct.png" || fail "png $input differs from png of the file"
done
cat "$file" | "$tool" info - >"$work/out" 2>&1 && grep -qxF "decodes yes" "$work/out" || fail "info - from a pipe: $(cat "$work/out")"
"$tool" buffer - "$work/m2.buf" --memory <"$file" && cmp -s "$work/m2.buf" "$work/s.buf" || fail "buffer - --memory"
refused "-: empty file" png - "$work/o" </dev/null
# A start that settles the refusal ends the reading: an endless input is
# refused for its header, not for its length.
for field in "2 002:header rejected: encoding 2" "65 003:not a 16-colour planar picture (nplanes 3" \
             "66 001:bytes per line 1 too small for the width"; do
    patch_byte "$file" ${field%% *} "$(echo "${field%%:*}" | cut -d' ' -f2)" "$work/endless.pcx"
    head -c 128 "$work/endless.pcx" | cat - /dev/zero | timeout 60 "$tool" info - >"$work/out" 2>"$work/err"
    [ $? = 2 ] && grep -qF "${field#*:}" "$work/err" || fail "info of an endless input with a header refused: $(cat "$work/err")"
done
# More than any picture of the library's sizes takes: refused before it is read.
{ printf '\n'; } >"$work/huge.pcx" && truncate -s 1100M "$work/huge.pcx"
refused "huge.pcx: larger than 1 GiB, more than any 16-colour picture of up to 32767 x 32767 pixels" \
    info "$work/huge.pcx"
rm -f "$work/huge.pcx"

# ---- an output that is an input, under any name, is refused before anything is written
cp "$file" "$work/own.pcx"
ln -s own.pcx "$work/own-link.pcx"
ln "$work/own.pcx" "$work/own-hard.pcx"
for out in "$work/own.pcx" "$work/own-link.pcx" "$work/own-hard.pcx" "$work/../$(basename "$work")/own.pcx"; do
    refused "is the input $work/own.pcx itself; nothing written" png "$work/own.pcx" "$out"
    refused "is the input $work/own.pcx itself; nothing written" buffer "$work/own.pcx" "$out"
done
refused "own.pcx: is the input - itself; nothing written" png - "$work/own.pcx" <"$work/own.pcx"
cmp -s "$work/own.pcx" "$file" || fail "the input was written over"
[ -L "$work/own-link.pcx" ] || fail "the link was replaced"

# ---- arguments: --help, and a wrong one named
for help in --help -h "png --help"; do
    expect 0 $help
    grep -q "^usage: pcxtool info FILE" "$work/out" || fail "pcxtool $help: no usage on stdout"
    [ ! -s "$work/err" ] || fail "pcxtool $help wrote to stderr"
done
refused "no command" 
refused "unknown command 'frobnicate'" frobnicate "$file"
refused "png: wants FILE and OUT" png "$file"
refused "png: unknown option '--memory'" png "$file" "$work/o" --memory
refused "info: unexpected argument 'extra'" info "$file" extra
# A refusal stays one line, whatever the argument or the file's name holds.
refused '--window wants DX,DY,W,H, not 1\n2' png "$file" "$work/o" --window $'1\n2'
refused 'cannot open: No such file' png "$work/two"$'\n'"lines.pcx" "$work/o"
# An option given twice is refused, not taken at its last value.
refused "show: --at given twice" show "$file" --at 1,1 --at 2,2
refused "png: --window given twice" png "$file" "$work/o" --window 0,0,1,1 --window 0,0,2,2
refused "buffer: --memory given twice" buffer "$file" "$work/o" --memory --memory
refused "encode: --transparent given twice" encode "$file" "$work/o" --transparent 1 --transparent 2
refused "archive add: --dither given twice" archive add "$work/o" 1 "$file" --palette standard --dither --dither

# ---- outputs: complete or untouched; only a file of its own ever removed
if mknod "$work/full" c 1 7 2>/dev/null; then  # a /dev/full of the test's own
    refused "full: write error: No space left on device" png "$file" "$work/full"
    # A picture of noise, whose PNG outgrows the stream's buffer, so that the
    # PNG writer meets the failed write: the system's reason, once, not its text.
    if command -v ppmtopcx >/dev/null && command -v python3 >/dev/null; then
        python3 -c '
import random, sys
r = random.Random(5)
colours = [bytes(r.randrange(256) for _ in range(3)) for _ in range(16)]
sys.stdout.buffer.write(b"P6\n320 200\n255\n" + b"".join(r.choice(colours) for _ in range(320 * 200)))
' >"$work/noise.ppm" && ppmtopcx -quiet -planes=4 "$work/noise.ppm" >"$work/noise.pcx"
        refused "full: write error: No space left on device" png "$work/noise.pcx" "$work/full"
        [ "$(grep -o "error" "$work/err" | wc -l)" -eq 1 ] || fail "the reason of a failed write: $(cat "$work/err")"
    fi
    [ -c "$work/full" ] || fail "the device written to is gone"
else
    echo "note: mknod not permitted; the device case is left out"
fi
expect 0 png "$file" /dev/null
[ -c /dev/null ] || fail "/dev/null is gone"
refused "$work: is a directory" png "$file" "$work"
refused "no/such/o.png: cannot create: No such file or directory" png "$file" "$work/no/such/o.png"
mkdir "$work/out_dir"
echo "earlier" >"$work/out_dir/kept.buf"
chmod 640 "$work/out_dir/kept.buf"
refused "file ends before the last scan line" buffer "$work/cut.pcx" "$work/out_dir/kept.buf"
# A write that fails half-way (a file size limit) leaves the earlier file as it was.
( ulimit -f 4; trap '' XFSZ; exec "$tool" buffer "$file" "$work/out_dir/kept.buf" ) 2>"$work/err"
[ $? = 2 ] && grep -qF "kept.buf: write error: File too large" "$work/err" ||
    fail "a write past the size limit: $(cat "$work/err")"
[ "$(cat "$work/out_dir/kept.buf")" = earlier ] || fail "a failed write changed the earlier file"
[ "$(ls -A "$work/out_dir")" = kept.buf ] || fail "a failed write left files behind: $(ls -A "$work/out_dir")"
expect 0 buffer "$file" "$work/out_dir/kept.buf"
cmp -s "$work/out_dir/kept.buf" "$work/s.buf" || fail "the rewritten buffer differs"
[ "$(stat -c %a "$work/out_dir/kept.buf")" = 640 ] || fail "the rewritten file lost its mode"
ln -s kept.buf "$work/out_dir/link.buf"
expect 0 buffer "$file" "$work/out_dir/link.buf" --window 3,1,17,2
[ -L "$work/out_dir/link.buf" ] || fail "writing through a link replaced the link"
cmp -s "$work/out_dir/kept.buf" "$work/sw.buf" || fail "writing through a link missed its target"
# A link to a file not yet there: the file made where it points, the link kept.
mkdir "$work/out_dir/new"
ln -s new/made.buf "$work/out_dir/dangling.buf"
expect 0 buffer "$file" "$work/out_dir/dangling.buf"
[ -L "$work/out_dir/dangling.buf" ] || fail "writing through a dangling link replaced the link"
cmp -s "$work/out_dir/new/made.buf" "$work/s.buf" || fail "writing through a dangling link missed its target"
# What a killed pcxtool left beside an output goes with the next output there;
# another's file, or one still being written, stays.
rm -rf "$work/left" && mkdir "$work/left"
for name in .o.png.unfinished-999999-1 .o.png.unfinished-999999-2 .notes.txt; do
    echo "unfinished" >"$work/left/$name" && touch -d '1 hour ago' "$work/left/$name"
done
exec 8<"$work/left/.o.png.unfinished-999999-2"
flock -x 8
expect 0 png "$file" "$work/left/o.png"
exec 8<&-
[ "$(ls -A "$work/left" | sort | tr '\n' ' ')" = ".notes.txt .o.png.unfinished-999999-2 o.png " ] ||
    fail "leftovers beside an output: $(ls -A "$work/left")"

finish "pcxtool"
