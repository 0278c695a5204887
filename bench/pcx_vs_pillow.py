#!/usr/bin/env python3
"""Times getPCX (bench_pcx, from memory and from a stream) and Pillow's PCX
decoder on the same 4096 x 4096 16-colour file and prints the ratios.

    bench/pcx_vs_pillow.py BUILD_DIR [FILE.pcx]

Without FILE.pcx, two pictures are made with netpbm's ppmtopcx: a Mandelbrot
set in 16 colours (flat areas and fine detail) and one of noise and narrow
rings, which has few long runs.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

SIDE = 4096
PALETTE = [
    0, 0, 0, 128, 0, 0, 0, 128, 0, 128, 128, 0, 0, 0, 128, 128, 0, 128, 0, 128, 128, 192, 192, 192,
    128, 128, 128, 255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255,
]


def to_pcx(indices, path):
    image = indices.copy()
    image.putpalette(PALETTE)
    ppm = path + ".ppm"
    image.convert("RGB").save(ppm)
    with open(path, "wb") as out:
        subprocess.run(["ppmtopcx", "-quiet", "-planes=4", ppm], stdout=out, check=True)
    os.remove(ppm)


def mandelbrot(path):
    m = Image.effect_mandelbrot((SIDE, SIDE), (-2.0, -1.25, 0.6, 1.25), 100)
    to_pcx(m.point(lambda v: v * 5 % 16), path)


def noise_and_rings(path):
    noise = Image.effect_noise((SIDE, SIDE), 64).point(lambda v: v % 16)
    rings = Image.radial_gradient("L").resize((SIDE, SIDE)).point(lambda v: v * 3 % 16)
    mask = Image.new("L", (SIDE, SIDE), 0)
    mask.paste(255, (SIDE // 3, 0, SIDE // 2, SIDE))
    to_pcx(Image.composite(noise, rings, mask), path)


def pillow_ms(path, runs=7):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        with Image.open(path) as im:
            im.load()
        best = min(best, time.perf_counter() - start)
    return best * 1000


def ours_ms(build_dir, path):
    out = subprocess.run(
        [os.path.join(build_dir, "bench", "bench_pcx"), "--pcx=" + path, "--benchmark_format=json",
         "--benchmark_min_time=0.5"],
        check=True, capture_output=True, text=True).stdout
    times = {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"]}
    return times["getPCX/memory"], times["getPCX/stream"]


def compare(build_dir, name, path):
    pillow = pillow_ms(path)
    memory, stream = ours_ms(build_dir, path)
    print(f"{name}: {os.path.getsize(path)} bytes; Pillow {pillow:.1f} ms; "
          f"getPCX memory {memory:.1f} ms ({pillow / memory:.1f}x), stream {stream:.1f} ms ({pillow / stream:.1f}x)")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build_dir = sys.argv[1]
    if len(sys.argv) == 3:
        compare(build_dir, sys.argv[2], sys.argv[2])
        return
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in (("mandelbrot", mandelbrot), ("noise and rings", noise_and_rings)):
            path = os.path.join(tmp, name.replace(" ", "_") + ".pcx")
            make(path)
            compare(build_dir, name, path)


if __name__ == "__main__":
    main()
