#!/usr/bin/env python3
"""pcxtool's archive commands on a large archive against `cat` of it, side
by side in one run: an archive of many pictures (as the library appends
them, 136 to 6,228 bytes each, numbers repeating, a picture of a number of
its own at the end), and each command's time, best of five, alternating
with cat's, and its peak resident size against the same command's on a
one-picture archive. `list` decodes every picture, work that grows with
them, so only its memory is held to the bound; extract, png, show and add
(the picture found at the end, or appended) find one picture and are held
to 3x cat's time too. Fails when a bound is broken: the time, or memory
beyond a few MB more than on the small archive.

  bench/archive_vs_cat.py BIN_DIR [--archive-mb=N] [--briefly]
--briefly: a small archive, each command once, the bounds not held (CI,
so that the script does not rot)."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PICTURES = [os.path.join(ROOT, "tests/data/pcx", name) for name in
            ("tiny-3x3-pcxcrate.pcx", "rose-38x48-twelvemonkeys.pcx",
             "16color-200x168-kimageformats.pcx")]
LAST = 31000           # the number of the picture at the end, which no other entry has
TIME_BOUND = 3.0       # against cat
MEMORY_BOUND_KB = 4 * 1024


def marker(n):
    return b"aaabbb" + struct.pack("<h", n)


def make_archive(path, megabytes):
    pictures = [open(p, "rb").read() for p in PICTURES]
    block = b"".join(marker(1 + i % 30000) + pictures[i % 3] for i in range(3000))
    with open(path, "wb") as f:
        written = 0
        while written < megabytes << 20:
            f.write(block)
            written += len(block)
        f.write(marker(LAST) + pictures[0])


def run(args, env=None):
    """The wall time of one run and its peak resident size in KB, as GNU
    time counts it for its child (a child of this process would count the
    size it had before it became the program)."""
    start = time.monotonic()
    r = subprocess.run(["/usr/bin/time", "-f", "%M", *args], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, env=env)
    elapsed = time.monotonic() - start
    lines = r.stderr.decode().strip().splitlines()
    if r.returncode != 0 or not lines:
        sys.exit(f"FAIL: {' '.join(args)}: {r.stderr.decode().strip()}")
    return elapsed, int(lines[-1])


def main():
    bin_dir = sys.argv[1]
    megabytes = 512
    briefly = "--briefly" in sys.argv
    for a in sys.argv[2:]:
        if a.startswith("--archive-mb="):
            megabytes = int(a.split("=", 1)[1])
    if briefly and not any(a.startswith("--archive-mb=") for a in sys.argv[2:]):
        megabytes = 8
    tool = os.path.join(bin_dir, "pcxtool")
    if not os.access("/usr/bin/time", os.X_OK):
        print("missing /usr/bin/time (Debian's time)")
        return 77
    work = tempfile.mkdtemp()
    try:
        big, small = os.path.join(work, "big.arc"), os.path.join(work, "small.arc")
        make_archive(big, megabytes)
        with open(small, "wb") as f:
            f.write(marker(LAST) + open(PICTURES[0], "rb").read())
        out = os.path.join(work, "out")
        headless = dict(os.environ, VGAPC_FRONTEND="headless", VGAPC_KEYS="100:esc")
        headless.pop("DISPLAY", None)
        commands = [
            ("extract", lambda a: [tool, "archive", "extract", a, str(LAST), out + ".pcx"], None, "whole"),
            ("png", lambda a: [tool, "archive", "png", a, str(LAST), out + ".png"], None, "whole"),
            # The run of the PC costs show the same on any archive: held to
            # the bound is what the archive's size adds.
            ("show", lambda a: [tool, "archive", "show", a, str(LAST)], headless, "beyond"),
            ("add, found", lambda a: [tool, "archive", "add", a, str(LAST), PICTURES[0]], None, "whole"),
            # Each run appends a picture of 160 bytes, a new number every time.
            ("add, appended", None, None, "whole"),
            ("list", lambda a: [tool, "archive", "list", a], None, None),
        ]
        rounds = 1 if briefly else 5
        size = os.path.getsize(big)
        failures = []
        appended = [LAST + 1]

        def add_new(archive):
            appended[0] += 1
            return [tool, "archive", "add", archive, str(appended[0]), PICTURES[0]]

        print(f"archive of {size / 2**20:.0f} MB; best of {rounds}, each beside cat of the archive"
              " and the same command on a one-picture archive")
        for name, make, env, timed in commands:
            make = make or add_new
            best = best_cat = best_small = None
            peak = small_peak = 0
            for _ in range(rounds):
                cat, _ = run(["cat", big])
                t, rss = run(make(big), env)
                small_t, small_rss = run(make(small), env)
                best = t if best is None else min(best, t)
                best_cat = cat if best_cat is None else min(best_cat, cat)
                best_small = small_t if best_small is None else min(best_small, small_t)
                peak, small_peak = max(peak, rss), max(small_peak, small_rss)
            ratio = best / best_cat
            beyond = (best - best_small) / best_cat
            more = peak - small_peak
            print(f"{name:14} {best * 1e3:7.1f} ms, cat {best_cat * 1e3:6.1f} ms: ratio {ratio:5.2f}, "
                  f"{beyond:5.2f} beyond the one-picture archive's {best_small * 1e3:5.1f} ms; "
                  f"peak {peak / 1024:5.1f} MB, {more / 1024:+.1f} MB against it")
            if briefly:
                continue
            held = {"whole": ratio, "beyond": beyond}.get(timed)
            if held is not None and held > TIME_BOUND:
                failures.append(f"{name}: {held:.2f} times cat's time, more than {TIME_BOUND}")
            if more > MEMORY_BOUND_KB:
                failures.append(f"{name}: {more / 1024:.1f} MB more than on a one-picture archive")
        for f in failures:
            print("FAIL: " + f)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
