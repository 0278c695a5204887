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

# ---- nothing written over what is read
cp "$arc" "$work/kept.arc"
ln -s pictures.arc "$work/arc-link"
for out in "$arc" "$work/arc-link"; do
    refused "is the archive $arc itself; nothing written" archive extract "$arc" 1 "$out"
    refused "is the archive $arc itself; nothing written" archive png "$arc" 1 "$out"
done
refused "is the picture file $arc itself; nothing written" archive add "$arc" 9 "$arc"
refused "is the picture file $work/arc-link itself; nothing written" archive add "$arc" 9 "$work/arc-link"
cmp -s "$arc" "$work/kept.arc" || fail "the archive was written over"
# A file that does not begin with an entry marker is no archive to add to.
cp "$data/tiny-3x3-pcxcrate.png" "$work/victim.png"
arc="$work/victim.png" refused "not an archive: it does not begin with an entry marker" archive add "$work/victim.png" 1 "$kde"
cmp -s "$work/victim.png" "$data/tiny-3x3-pcxcrate.png" || fail "add wrote into a PNG"
{ printf 'notes '; cat "$work/kept.arc"; } >"$work/prefixed.arc"
arc="$work/prefixed.arc" refused "not an archive" archive add "$work/prefixed.arc" 1 "$kde"
expect 0 archive list "$work/prefixed.arc"
says "bytes 0 to 5 (6 bytes) belong to no entry"
says "picture 1 at 6: 200 x 168"

# ---- a picture holding the marker's tags could not be got back whole: not added
cp "$kde" "$work/tags.pcx"
printf 'aaabbb' | dd of="$work/tags.pcx" bs=1 seek=16 conv=notrunc status=none
expect 0 info "$work/tags.pcx"
refused "tags.pcx: holds the tags \"aaabbb\" of an entry marker at offset 16" archive add "$arc" 9 "$work/tags.pcx"

# ---- an entry is its own bytes: decoded from them alone, given back exactly
each="$work/each.arc"
printf 'aaabbb\007\000' >"$each" && cat "$work/cut.pcx" >>"$each"
expect 0 archive add "$each" 8 "$kde"  # enough bytes for the lines picture 7 lacks
expect 0 archive list "$each"
grep -F "picture 7" "$work/out" | grep -qF "decodes no: file ends before the last scan line of the picture" ||
    fail "list of a cut picture before another: $(cat "$work/out")"
arc=$each
for command in extract png; do
    refused "file ends before the last scan line of the picture" archive $command "$each" 7 "$work/o"
done
refused "file ends before the last scan line of the picture" archive show "$each" 7
# The bytes of an append that did not finish (a killed process: the marker's
# first byte still 0) are no part of the entry before them, last or not.
good="$work/good.arc"
: >"$good"
expect 0 archive add "$good" 1 "$kde"
{ printf '\000aabbb\002\000'; head -c 1000 "$rose"; } >>"$good"
expect 0 archive extract "$good" 1 "$work/x.pcx"
cmp -s "$work/x.pcx" "$kde" || fail "extract of the entry before a cut append: $(stat -c %s "$work/x.pcx") bytes"
expect 0 archive list "$good"
says "bytes $((8 + $(stat -c %s "$kde"))) to $(($(stat -c %s "$good") - 1)) (1008 bytes) belong to no entry: an append that did not finish"
expect 0 archive add "$good" 2 "$tiny"
for n in 1 2; do
    case $n in 1) own=$kde ;; *) own=$tiny ;; esac
    expect 0 archive extract "$good" $n "$work/x.pcx"
    cmp -s "$work/x.pcx" "$own" || fail "extract $n with a cut append between the entries"
done
# Bytes a picture file carries behind its data (TIRLO's sheet has 14) come
# back with it, from the last entry as from any other.
{ cat "$kde"; printf 'behind the data'; } >"$work/trailing.pcx"
for n in 11 12; do expect 0 archive add "$good" $n "$work/trailing.pcx"; done
for n in 11 12; do
    expect 0 archive extract "$good" $n "$work/x.pcx"
    cmp -s "$work/x.pcx" "$work/trailing.pcx" || fail "extract $n of a picture with bytes behind its data"
done
# A limit on the file size: the write fails (SIGXFSZ is ignored) and the archive is taken back.
cp "$good" "$work/limited.arc"
limit=$(( $(stat -c %s "$good") / 1024 + 2 ))
( ulimit -f $limit; exec "$tool" archive add "$work/limited.arc" 3 "$kde" ) >"$work/out" 2>"$work/err"
status=$?
[ $status = 2 ] && grep -qF "the picture could not be appended (File too large); the archive is as it was" "$work/err" ||
    fail "add past the file-size limit: status $status, $(cat "$work/err")"
cmp -s "$work/limited.arc" "$good" || fail "add past the file-size limit changed the archive"

# ---- an archive is a regular file: a FIFO is refused at once, nothing waiting on it
mkfifo "$work/fifo.arc"
arc="$work/fifo.arc"
for command in "list %" "add % 1 $kde" "extract % 1 $work/o" "png % 1 $work/o" "show % 1"; do
    timeout 20 "$tool" archive ${command/\%/$work/fifo.arc} >"$work/out" 2>"$work/err" </dev/null
    status=$?
    [ $status = 2 ] && grep -qF "fifo.arc: not a regular file, which an archive is" "$work/err" ||
        fail "archive ${command/\%/FIFO}: status $status, $(cat "$work/err")"
done
[ -p "$work/fifo.arc" ] || fail "the FIFO was replaced"
arc=$good

# ---- bytes behind the data that a reader would take for an append cut short: not added
{ cat "$kde"; printf 'behind\000aabbb the data'; } >"$work/unfinished.pcx"
expect 0 info "$work/unfinished.pcx"
refused "unfinished.pcx: holds, behind its data at offset $(($(stat -c %s "$kde") + 6)), the bytes 0 \"aabbb\"" \
    archive add "$good" 13 "$work/unfinished.pcx"

# ---- standard input as the picture file, read once
expect 0 archive add "$good" 5 - <"$rose"
expect 0 archive extract "$good" 5 "$work/x.pcx"
cmp -s "$work/x.pcx" "$rose" || fail "add from standard input"

# ---- a read-only archive: a picture it holds is found; none can be appended.
# As root the archive is another user's to open, who reads only the work
# folder: the tool and the picture are copied there, since the checkout may
# lie in a folder that others cannot read.
cp "$good" "$work/ro.arc"
chmod 444 "$work/ro.arc"
reader=()
ro_tool=$tool ro_tiny=$tiny
if [ "$(id -u)" = 0 ]; then
    chmod 755 "$work"
    cp "$tool" "$work/pcxtool" && cp "$tiny" "$work/tiny.pcx"
    ro_tool=$work/pcxtool ro_tiny=$work/tiny.pcx
    reader=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${reader[@]}" true 2>/dev/null || reader=(skip)
fi
if [ "${reader[0]:-}" != skip ]; then
    "${reader[@]}" "$ro_tool" archive add "$work/ro.arc" 2 "$ro_tiny" >"$work/out" 2>"$work/err" ||
        fail "add of a number a read-only archive holds: $(cat "$work/err")"
    says "picture 2 found at"
    "${reader[@]}" "$ro_tool" archive add "$work/ro.arc" 6 "$ro_tiny" >"$work/out" 2>"$work/err"
    [ $? = 2 ] && grep -qF "cannot be opened for reading and updating, as the library opens archives: Permission denied" \
        "$work/err" || fail "add to a read-only archive: $(cat "$work/err")"
    # Reading needs no right to write: extract, png and show serve as list does.
    mkdir -m 777 "$work/ro-out"
    "${reader[@]}" "$tool" archive extract "$work/ro.arc" 1 "$work/ro-out/x.pcx" 2>"$work/err" &&
        cmp -s "$work/ro-out/x.pcx" "$kde" || fail "extract of a read-only archive: $(cat "$work/err")"
    "${reader[@]}" "$tool" archive png "$work/ro.arc" 1 "$work/ro-out/x.png" 2>"$work/err" ||
        fail "png of a read-only archive: $(cat "$work/err")"
    VGAPC_FRONTEND=headless VGAPC_KEYS=300:esc "${reader[@]}" "$tool" archive show "$work/ro.arc" 1 \
        >/dev/null 2>"$work/err" || fail "show of a read-only archive: $(cat "$work/err")"
    rm -rf "$work/ro-out"
    cmp -s "$work/ro.arc" "$good" || fail "a read-only archive changed"
else
    echo "note: cannot drop root's rights; the read-only archive is left out"
fi
chmod 700 "$work"

# ---- concurrent adds: each searches and appends whole under the archive's lock
locked="$work/locked.arc"
: >"$locked"
exec 9<"$locked"
flock -x 9
"$tool" archive add "$locked" 1 "$kde" >"$work/out" 2>"$work/err" 9<&- &
adder=$!
# The add waits for the lock (the kernel lists it as blocked on the archive's
# inode) and writes nothing meanwhile.
inode=$(stat -c %i "$locked")
waited=no
for _ in $(seq 600); do
    if grep -qE -- "-> FLOCK .*:$inode " /proc/locks 2>/dev/null; then waited=yes; break; fi
    kill -0 $adder 2>/dev/null || break
    sleep 0.05
done
[ $waited = yes ] || fail "add did not wait for the archive's lock"
[ "$(stat -c %s "$locked")" -eq 0 ] || fail "add wrote while another held the lock"
exec 9<&-
wait $adder || fail "add after the lock was released: $(cat "$work/err")"
expect 0 archive extract "$locked" 1 "$work/x.pcx"
cmp -s "$work/x.pcx" "$kde" || fail "the add that waited"
# Eight at once into a new archive, a few times over: every picture whole.
for round in 1 2 3; do
    crowd="$work/crowd$round.arc"
    for n in 1 2 3 4 5 6 7 8; do
        case $((n % 3)) in 0) own=$kde ;; 1) own=$rose ;; *) own=$tiny ;; esac
        "$tool" archive add "$crowd" $n "$own" >"$work/out$n" 2>&1 &
    done
    wait
    for n in 1 2 3 4 5 6 7 8; do
        case $((n % 3)) in 0) own=$kde ;; 1) own=$rose ;; *) own=$tiny ;; esac
        "$tool" archive extract "$crowd" $n "$work/x.pcx" >/dev/null 2>&1 && cmp -s "$work/x.pcx" "$own" ||
            fail "round $round: picture $n lost or mixed"
    done
    [ "$(grep -c created "$work"/out[1-8])" != 1 ] && [ "$(cat "$work"/out[1-8] | grep -c created)" -ne 1 ] &&
        fail "round $round: the archive made more than once"
done

finish "pcxtool archive"
