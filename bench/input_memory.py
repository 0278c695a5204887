#!/usr/bin/env python3
"""What hostile inputs cost pcxtool, in time and peak resident size, beside
the same command on a small good input in the same run: a 130 KB PNG that
declares a billion 1-bit pixels (encoded a row at a time, twice), and 1 GiB
files that are wrong from their ninth byte on, a PNG's and a PCX file's
(refused from their first bytes, the rest never read). Fails when one takes
more memory than its bound: the PNG's a small part of its billion pixels,
the others a few MB more than the small input's.

  bench/input_memory.py BIN_DIR [--briefly]
--briefly: a PNG of 16 million pixels, and the bounds not held (CI)."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SMALL_PNG = os.path.join(ROOT, "tests/data/pcx/tiny-3x3-pcxcrate.png")
SMALL_PCX = os.path.join(ROOT, "tests/data/pcx/tiny-3x3-pcxcrate.pcx")
WIDE_PNG_BOUND_KB = 128 * 1024
REFUSED_BOUND_KB = 4 * 1024


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def one_bit_png(path, side):
    """A grey PNG of side x side pixels of one bit, all black: its rows
    compress to almost nothing."""
    row = bytes(1 + (side + 7) // 8)
    packer = zlib.compressobj(9)
    data = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)))
        f.write(chunk(b"IDAT", data) + chunk(b"IEND", b""))


def wrong_from_the_ninth_byte(path, start):
    with open(path, "wb") as f:
        f.write(start + b"\xff" * 120)
        f.truncate(1 << 30)


def run(args, refused=False):
    """The wall time of one run and its peak resident size in KB, as GNU time counts it."""
    start = time.monotonic()
    r = subprocess.run(["/usr/bin/time", "-f", "%M", *args], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    elapsed = time.monotonic() - start
    lines = r.stderr.decode().strip().splitlines()
    # GNU time says how its child ended before the count.
    status = 2 if refused else 0
    if not lines or (r.returncode != status and not (refused and r.returncode == 2)):
        sys.exit(f"FAIL: {' '.join(args)}: status {r.returncode}: {r.stderr.decode().strip()}")
    return elapsed, int(lines[-1])


def main():
    tool = os.path.join(sys.argv[1], "pcxtool")
    briefly = "--briefly" in sys.argv
    if not os.access("/usr/bin/time", os.X_OK):
        print("missing /usr/bin/time (Debian's time)")
        return 77
    work = tempfile.mkdtemp()
    try:
        side = 4096 if briefly else 31623  # a billion pixels, less a few
        wide = os.path.join(work, "wide.png")
        one_bit_png(wide, side)
        png_start = b"\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDX"
        bad_png, bad_pcx = os.path.join(work, "bad.png"), os.path.join(work, "bad.pcx")
        wrong_from_the_ninth_byte(bad_png, png_start)
        wrong_from_the_ninth_byte(bad_pcx, b"\x0a\x05\x01\x01" + b"\x00" * 4)
        out = os.path.join(work, "out.pcx")
        cases = [
            (f"encode of a {os.path.getsize(wide) // 1024} KB PNG of {side} x {side} pixels",
             [tool, "encode", wide, out], [tool, "encode", SMALL_PNG, out], False, WIDE_PNG_BOUND_KB),
            ("encode of a 1 GiB PNG wrong from its ninth byte", [tool, "encode", bad_png, out],
             [tool, "encode", SMALL_PNG, out], True, REFUSED_BOUND_KB),
            ("info of a 1 GiB PCX file wrong from its ninth byte", [tool, "info", bad_pcx],
             [tool, "info", SMALL_PCX], True, REFUSED_BOUND_KB),
        ]
        failures = []
        for name, args, small_args, refused, bound in cases:
            t, rss = run(args, refused)
            small_t, small_rss = run(small_args)
            more = rss - small_rss
            print(f"{name}: {t * 1e3:.0f} ms, peak {rss / 1024:.1f} MB; "
                  f"the small input {small_t * 1e3:.0f} ms, {small_rss / 1024:.1f} MB")
            if not briefly and more > bound:
                failures.append(f"{name}: {more / 1024:.1f} MB more than the small input's, "
                                f"beyond {bound / 1024:.0f} MB")
        for f in failures:
            print("FAIL: " + f)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
