#!/usr/bin/env bash
# pcxtool encode: a table of PNG kinds read back through the library,
# netpbm and Pillow (encode_cases.py); hostile PNGs refused with one line
# and nothing written; the usual slips (a PCX, JPEG or GIF file given, the
# names swapped) named with what to do; the output complete or untouched;
# archive add of a PNG; the usage.
#   bash pcxtool_encode_test.sh BIN_DIR DATA_DIR
set -u
source "$(dirname "$0")/pcxtool_checks.sh"
python=/usr/bin/python3
for t in pcxtoppm convert "$python"; do
    command -v "$t" >/dev/null || { echo "missing $t"; exit 77; }
done
"$python" -c "import PIL" 2>/dev/null || { echo "missing Pillow for $python"; exit 77; }

mkdir "$work/cases"
"$python" "$(dirname "$0")/encode_cases.py" "$tool" "$work/cases" || fail "the table of PNG kinds"

# A PNG of chunks written here: the signature, then TYPE HEX-DATA pairs, each
# chunk with its CRC (wrong where the type is given as TYPE!).
make_png() {
    "$python" - "$@" <<'PY'
import binascii, struct, sys, zlib
out, args = sys.argv[1], sys.argv[2:]
data = b"\x89PNG\r\n\x1a\n"
for kind, body in zip(args[::2], args[1::2]):
    bad = kind.endswith("!")
    kind = kind.rstrip("!").encode()
    body = bytes.fromhex(body) if not body.startswith("z:") else zlib.compress(bytes.fromhex(body[2:]))
    crc = binascii.crc32(kind + body) ^ (0xFF if bad else 0)
    data += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)
open(out, "wb").write(data)
PY
}
ihdr() { printf '%08x%08x%s' "$1" "$2" "$3"; }  # width, height, depth/type/compression/filter/interlace

# refused STDERR-TEXT IN: encode exits 2 with one line naming the defect, and writes nothing.
refused() {
    local text=$1 in=$2
    rm -rf "$work/outdir" && mkdir "$work/outdir"
    expect 2 encode "$in" "$work/outdir/o.pcx"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "encode $in: stderr is not one line: $(cat "$work/err")"
    grep -qF -- "$text" "$work/err" || fail "encode $in: stderr lacks '$text': $(cat "$work/err")"
    [ -z "$(ls -A "$work/outdir")" ] || fail "encode $in left files: $(ls -A "$work/outdir")"
}

# A good 4 x 2 RGB PNG, and damaged copies of it.
row="00ff000000ff0000ff000000ff00"  # filter byte 0, then 4 pixels
make_png "$work/good.png" IHDR "$(ihdr 4 2 0802000000)" IDAT "z:${row}${row}" IEND ""
expect 0 encode "$work/good.png" "$work/good.pcx" || fail "the good PNG: $(cat "$work/err")"
size=$(stat -c %s "$work/good.png")
for cut in 8 20 33 $((size - 12)) $((size - 1)); do
    head -c $cut "$work/good.png" >"$work/cut.png"
    refused "truncated PNG: the file ends before its image does" "$work/cut.png"
done
head -c 5 "$work/good.png" >"$work/short.png"
refused "not a PNG file: it does not begin with the PNG signature" "$work/short.png"
refused "a PCX file, not a PNG: encode makes a PCX file of a PNG" "$data/tiny-3x3-pcxcrate.pcx"
# The usual slips: a photograph or a GIF given, the two names swapped.
convert "$data/tiny-3x3-pcxcrate.png" "$work/photo.jpg" && convert "$data/tiny-3x3-pcxcrate.png" "$work/still.gif" ||
    fail "ImageMagick made no JPEG or GIF"
refused "photo.jpg: a JPEG file, not a PNG: make a PNG of it first (ImageMagick: convert IN.jpg IN.png) and give that with --palette standard --dither" "$work/photo.jpg"
refused "still.gif: a GIF file, not a PNG: make a PNG of it first" "$work/still.gif"
cp "$work/good.png" "$work/kept.png"
expect 2 encode "$work/good.pcx" "$work/kept.png"
grep -qF "good.pcx: a PCX file, not a PNG: encode makes a PCX file of a PNG, pcxtool encode IN.png OUT.pcx; pcxtool png $work/good.pcx $work/kept.png makes a PNG of this one" "$work/err" ||
    fail "encode PCX PNG: $(cat "$work/err")"
expect 2 encode "$work/new.pcx" "$work/kept.png"
grep -qF "new.pcx: cannot open: No such file or directory; encode takes the PNG first: pcxtool encode $work/kept.png $work/new.pcx" "$work/err" ||
    fail "encode with the names swapped: $(cat "$work/err")"
cmp -s "$work/kept.png" "$work/good.png" && [ ! -e "$work/new.pcx" ] ||
    fail "encode with the names swapped wrote a file"
expect 2 archive add "$work/photos.arc" 1 "$work/photo.jpg"
grep -qF "photo.jpg: a JPEG file, not a PCX file (encode and archive add take a PNG too): make a PNG of it first" "$work/err" ||
    fail "archive add of a JPEG: $(cat "$work/err")"
[ ! -e "$work/photos.arc" ] || fail "archive add of a JPEG made an archive"
make_png "$work/ihdr-crc.png" IHDR! "$(ihdr 4 2 0802000000)" IDAT "z:${row}${row}" IEND ""
refused "damaged PNG: IHDR: CRC error" "$work/ihdr-crc.png"
make_png "$work/idat-crc.png" IHDR "$(ihdr 4 2 0802000000)" IDAT! "z:${row}${row}" IEND ""
refused "damaged PNG: IDAT: CRC error" "$work/idat-crc.png"
# A damaged tRNS would only be dropped by default, changing the colours.
make_png "$work/trns-crc.png" IHDR "$(ihdr 4 2 0802000000)" tRNS! 00ff00000000 IDAT "z:${row}${row}" IEND ""
refused "damaged PNG: tRNS: CRC error" "$work/trns-crc.png"
make_png "$work/inflate.png" IHDR "$(ihdr 4 2 0802000000)" IDAT 789c0102 IEND ""
refused "damaged PNG:" "$work/inflate.png"
make_png "$work/wide.png" IHDR "$(ihdr 32768 1 0802000000)" IDAT "z:00" IEND ""
refused "a PNG of 32768 x 1 pixels: larger than the 32767 pixels a side a picture holds" "$work/wide.png"
make_png "$work/huge.png" IHDR "$(ihdr 2000000000 2000000000 0802000000)" IDAT "z:00" IEND ""
refused "a PNG of 2000000000 x 2000000000 pixels: larger than" "$work/huge.png"
# Refused for its first bytes, whatever follows: an endless input too.
for png in wide huge; do
    cat "$work/$png.png" /dev/zero | timeout 60 "$tool" encode - "$work/o.pcx" 2>"$work/err"
    [ $? = 2 ] && grep -qF "larger than the 32767 pixels a side a picture holds" "$work/err" ||
        fail "encode of the endless $png.png: $(cat "$work/err")"
done
{ printf '\211PNG\r\n\032\n\000\000\000\015IHDX'; cat /dev/zero; } | timeout 60 "$tool" encode - "$work/o.pcx" 2>"$work/err"
[ $? = 2 ] && grep -qF "damaged PNG:" "$work/err" || fail "encode of an endless PNG without IHDR: $(cat "$work/err")"
[ ! -e "$work/o.pcx" ] || fail "an endless PNG refused left an output"
# An interlaced PNG is held whole while it is read: one larger than that holds is refused up front.
make_png "$work/interlaced.png" IHDR "$(ihdr 32767 32767 0802000001)" IDAT "z:00" IEND ""
refused "an interlaced PNG of 32767 x 32767 pixels, whose rows are held whole while it is read: more than the 256 MB" \
    "$work/interlaced.png"
# The largest picture, with the data of two rows: refused when the data runs out.
make_png "$work/most.png" IHDR "$(ihdr 32767 32767 0100000000)" IDAT "z:0000" IEND ""
refused "damaged PNG:" "$work/most.png"
# More than 16 colours: the count and what to do.
"$python" -c "
from PIL import Image
im = Image.new('RGB', (20, 1)); im.putdata([(i * 12, 3, 4) for i in range(20)]); im.save('$work/twenty.png')"
refused "has 20 colours, more than the 16 a picture holds: --palette standard maps them" "$work/twenty.png"
# Transparent pixels take a colour of their own: with 16 others there is none left.
"$python" -c "
from PIL import Image
im = Image.new('RGBA', (17, 1)); im.putdata([(i * 12, 3, 4, 255) for i in range(16)] + [(0, 0, 0, 0)]); im.save('$work/sixteen-clear.png')
im = Image.new('P', (17, 1)); im.putpalette([v for i in range(17) for v in (i * 12, 3, 4)]); im.putdata(list(range(17)))
im.save('$work/sixteen-clear-indexed.png', transparency=16)"
for png in sixteen-clear sixteen-clear-indexed; do
    refused "has 16 colours besides its fully transparent pixels, which take one more, more than the 16 a picture holds" \
        "$work/$png.png"
done
expect 0 encode "$work/twenty.png" "$work/twenty.pcx" --palette standard
expect 0 encode "$work/twenty.png" "$work/twenty.pcx" --palette standard --dither

# ---- colours kept as the PNG has them; info shows what the 6-bit DAC makes of them
"$python" -c "
from PIL import Image
im = Image.new('RGB', (2, 1)); im.putdata([(13, 201, 255), (0, 0, 0)]); im.save('$work/fine.png')"
expect 0 encode "$work/fine.png" "$work/fine.pcx"
expect 0 info "$work/fine.pcx"
grep -q "^palette 0DC9FF 000000 000000" "$work/out" || fail "info: the palette as the PNG has it: $(grep palette "$work/out")"
# The DAC takes the top six bits (3, 50, 63) and widens them back as v << 2 | v >> 4.
grep -q "^dac 0CCBFF 000000 000000" "$work/out" || fail "info: the colours the DAC shows: $(grep dac "$work/out")"

# ---- --palette standard: the nearest standard colour, and error diffusion that keeps the mean
"$python" - "$tool" "$work" <<'PY' || fail "--palette standard"
import subprocess, sys
from PIL import Image
tool, work = sys.argv[1], sys.argv[2]
# Colours near one standard colour each, and the standard ones themselves.
near = {(160, 10, 5): 4, (250, 240, 90): 14, (10, 10, 160): 1, (90, 90, 80): 8, (180, 90, 10): 6,
        (0, 0, 0): 0, (255, 255, 255): 15, (85, 255, 255): 11}
im = Image.new("RGBA", (len(near) + 1, 1))
im.putdata([c + (255,) for c in near] + [(50, 60, 70, 0)])
im.save(f"{work}/near.png")
subprocess.run([tool, "encode", f"{work}/near.png", f"{work}/near.pcx", "--palette", "standard",
                "--transparent", "5"], check=True)
subprocess.run([tool, "png", f"{work}/near.pcx", f"{work}/near-back.png"], check=True)
got = list(Image.open(f"{work}/near-back.png").getdata())
ok = got == list(near.values()) + [5]
if not ok:
    print(f"FAIL: nearest standard colours {got}, wanted {list(near.values()) + [5]}")
# With transparent pixels no other pixel takes their colour: opaque black the
# nearest of the others, dark grey, and their colour black whatever its number.
for n, black in ((0, 8), (3, 0)):
    subprocess.run([tool, "encode", f"{work}/near.png", f"{work}/near.pcx", "--palette", "standard",
                    "--transparent", str(n)], check=True)
    subprocess.run([tool, "png", f"{work}/near.pcx", f"{work}/near-back.png"], check=True)
    back = Image.open(f"{work}/near-back.png")
    got = list(back.getdata())
    if got[5] != black or got[-1] != n or got[:-1].count(n) or back.getpalette()[3 * n:3 * n + 3] != [0, 0, 0]:
        print(f"FAIL: --palette standard --transparent {n}: colours {got}, palette {back.getpalette()[:48]}")
        ok = False
# A flat grey between dark grey (85) and light grey (170): one colour plain,
# a mixture of the two whose mean is the grey with --dither.
flat = Image.new("RGB", (64, 64), (120, 120, 120))
flat.save(f"{work}/flat.png")
means = {}
for opts in ([], ["--dither"]):
    subprocess.run([tool, "encode", f"{work}/flat.png", f"{work}/flat.pcx", "--palette", "standard", *opts],
                   check=True)
    subprocess.run([tool, "png", f"{work}/flat.pcx", f"{work}/flat-back.png"], check=True)
    back = Image.open(f"{work}/flat-back.png")
    pixels = list(back.convert("RGB").getdata())
    means[bool(opts)] = (sum(p[0] for p in pixels) / len(pixels), set(back.getdata()))
plain, dithered = means[False], means[True]
if len(plain[1]) != 1:
    print(f"FAIL: plain mapping of a flat grey gives colours {plain[1]}")
    ok = False
if dithered[1] != {7, 8} or abs(dithered[0] - 120) > 2:
    print(f"FAIL: dithered flat grey: colours {dithered[1]}, mean {dithered[0]}")
    ok = False
sys.exit(0 if ok else 1)
PY

# ---- the output: beside itself under a temporary name, renamed when complete
mkdir "$work/keep"
echo "earlier" >"$work/keep/o.pcx"
chmod 640 "$work/keep/o.pcx"
expect 2 encode "$work/idat-crc.png" "$work/keep/o.pcx"
[ "$(cat "$work/keep/o.pcx")" = earlier ] || fail "a refused PNG changed the earlier file"
"$python" -c "
from PIL import Image
import random
r = random.Random(3); c = [(r.randrange(256), r.randrange(256), r.randrange(256)) for _ in range(16)]
im = Image.new('RGB', (640, 400)); im.putdata([r.choice(c) for _ in range(640 * 400)]); im.save('$work/noise.png')"
( ulimit -f 16; trap '' XFSZ; exec "$tool" encode "$work/noise.png" "$work/keep/o.pcx" ) 2>"$work/err"
[ $? = 2 ] && grep -qF "o.pcx: write error: File too large" "$work/err" ||
    fail "a write past the size limit: $(cat "$work/err")"
[ "$(cat "$work/keep/o.pcx")" = earlier ] || fail "a failed write changed the earlier file"
[ "$(ls -A "$work/keep")" = o.pcx ] || fail "a failed write left files behind: $(ls -A "$work/keep")"
before=$(stat -c %i "$work/keep/o.pcx")
expect 0 encode "$work/noise.png" "$work/keep/o.pcx"
[ "$(stat -c %i "$work/keep/o.pcx")" != "$before" ] || fail "the output was written in place, not renamed into it"
[ "$(stat -c %a "$work/keep/o.pcx")" = 640 ] || fail "the rewritten file lost its mode"
[ "$(ls -A "$work/keep")" = o.pcx ] || fail "encode left files behind: $(ls -A "$work/keep")"
cp "$work/noise.png" "$work/self.png"
expect 2 encode "$work/self.png" "$work/self.png"
grep -qF "is the input $work/self.png itself; nothing written" "$work/err" || fail "encode over its input: $(cat "$work/err")"
cmp -s "$work/self.png" "$work/noise.png" || fail "encode wrote over its input"
expect 0 encode - "$work/stdin.pcx" <"$work/noise.png"
cmp -s "$work/stdin.pcx" "$work/keep/o.pcx" || fail "encode of standard input differs"

# ---- archive add of a PNG: encoded as encode would, extracted byte for byte
expect 0 archive add "$work/pics.arc" 7 "$work/noise.png"
grep -qF "picture 7 appended at 0 from $work/noise.png" "$work/out" || fail "archive add: $(cat "$work/out")"
expect 0 archive add "$work/pics.arc" 8 "$work/twenty.png" --palette standard --dither
expect 0 encode "$work/twenty.png" "$work/twenty.pcx" --palette standard --dither
expect 0 archive extract "$work/pics.arc" 7 "$work/seven.pcx"
cmp -s "$work/seven.pcx" "$work/keep/o.pcx" || fail "archive add of a PNG differs from encode"
expect 0 archive extract "$work/pics.arc" 8 "$work/eight.pcx"
cmp -s "$work/eight.pcx" "$work/twenty.pcx" || fail "archive add with encode's options differs from encode"
cp "$work/pics.arc" "$work/pics-before.arc"
expect 2 archive add "$work/pics.arc" 9 "$work/twenty.png"
grep -qF "has 20 colours" "$work/err" || fail "archive add of too many colours: $(cat "$work/err")"
expect 2 archive add "$work/pics.arc" 9 "$work/seven.pcx" --dither --palette standard
grep -qF "the options of encode are for a PNG file" "$work/err" || fail "encode's options for a PCX: $(cat "$work/err")"
cmp -s "$work/pics.arc" "$work/pics-before.arc" || fail "a refused add changed the archive"

# ---- arguments and the usage
expect 0 --help
grep -qF "pcxtool encode IN.png OUT.pcx [--palette standard [--dither]] [--transparent N]" "$work/out" ||
    fail "--help does not show encode"
for args in "encode $work/good.png $work/x.pcx --dither:--dither wants --palette standard" \
            "encode $work/good.png $work/x.pcx --palette web:--palette wants standard, not 'web'" \
            "encode $work/good.png $work/x.pcx --transparent 16:--transparent wants a colour from 0 to 15, not 16" \
            "encode $work/good.png $work/x.pcx --at -1,0:--at wants X,Y of 0 or more, not -1,0" \
            "encode $work/good.png:encode: wants IN and OUT" \
            "encode $work/good.png $work/x.pcx --window 0,0,1,1:encode: unknown option '--window'"; do
    expect 2 ${args%%:*}
    grep -qF -- "${args#*:}" "$work/err" || fail "pcxtool ${args%%:*}: $(cat "$work/err")"
    [ ! -e "$work/x.pcx" ] || fail "pcxtool ${args%%:*} wrote its output"
done
expect 2 encode "$work/good.png" "$work/x.pcx" --at 32765,0
grep -qF "reach past 32767" "$work/err" || fail "a corner that pushes the picture past 32767: $(cat "$work/err")"

finish "pcxtool encode"
