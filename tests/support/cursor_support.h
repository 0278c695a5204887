// Helpers of the software cursor tests: cursor pictures made from two colour
// arrays and read back with a plain decoder of their own, and the screen the
// cursor must leave, pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "grlibpcx.h"
#include "machine/machine.h"
#include "machine_fixture.h"
#include "pcx_encoder/pcx_encoder.h"
#include "screen_support.h"

namespace cursortest {

using Bytes = std::vector<uint8_t>;
using screentest::Planes;
using screentest::screenH;
using screentest::screenW;

// A cursor shape: its AND and OR masks as colour numbers, row by row.
struct Shape {
    int w = 0, h = 0;
    std::vector<uint8_t> andMask, orMask;
    uint8_t andAt(int x, int y) const { return andMask[y * w + x]; }
    uint8_t orAt(int x, int y) const { return orMask[y * w + x]; }
};

// The cursor picture of a shape: AND mask left, OR mask right, and
// `extraColumn` more columns of colour 9 that must not be used.
inline Bytes cursorPicture(const Shape& s, int extraColumn = 0) {
    const int width = 2 * s.w + extraColumn;
    std::vector<uint8_t> pixels(static_cast<size_t>(width * s.h), 9);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            pixels[y * width + x] = s.andAt(x, y);
            pixels[y * width + s.w + x] = s.orAt(x, y);
        }
    return pcxencoder::encodePicture(pixels, {width, s.h});
}

// A shape with random masks in every plane.
inline Shape randomShape(int w, int h, uint32_t seed) {
    std::mt19937 random(seed);
    Shape s{w, h, {}, {}};
    for (int i = 0; i < w * h; ++i) {
        s.andMask.push_back(static_cast<uint8_t>(random() & 15));
        s.orMask.push_back(static_cast<uint8_t>(random() & 15));
    }
    return s;
}

// A cursor picture read back by a plain decoder of the 4-plane, 1-bit
// files the tests and the generator write: its two halves as a shape.
inline Shape shapeOfPicture(const uint8_t* pcx) {
    const auto word = [&](int at) { return pcx[at] | pcx[at + 1] << 8; };
    const int width = word(8) - word(4) + 1, height = word(10) - word(6) + 1, bplin = word(66);
    std::vector<uint8_t> line(static_cast<size_t>(4 * bplin));
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height), 0);
    const uint8_t* p = pcx + 128;
    for (int y = 0; y < height; ++y) {
        size_t n = 0;
        while (n < line.size()) {
            uint8_t count = 1, value = *p++;
            if ((value & 0xC0) == 0xC0) count = value & 0x3F, value = *p++;
            for (; count && n < line.size(); --count) line[n++] = value;
        }
        for (int x = 0; x < width; ++x)
            for (int plane = 0; plane < 4; ++plane)
                if (line[plane * bplin + x / 8] & (0x80 >> x % 8))
                    pixels[y * width + x] |= 1 << plane;
    }
    Shape s{width / 2, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < s.w; ++x) {
            s.andMask.push_back(pixels[y * width + x]);
            s.orMask.push_back(pixels[y * width + s.w + x]);
        }
    return s;
}

// The background with the shape composed with its hot spot on (px, py),
// (background AND mask) OR mask in each plane, cut at the screen's edges.
inline Planes withCursor(const Planes& background, const Shape& s, int hx, int hy, int px, int py) {
    Planes screen = background;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const int sx = px - hx + x, sy = py - hy + y;
            if (sx < 0 || sy < 0 || sx >= screenW || sy >= screenH) continue;
            screentest::setPixel(
                screen, sx, sy,
                (screentest::pixelOf(background, sx, sy) & s.andAt(x, y)) | s.orAt(x, y));
        }
    return screen;
}

// A machine in the 640 x 480 mode (its power-on gives the cursor a fresh
// state) and a background in display memory.
class CursorTest : public testsupport::Mode12 {
protected:
    void SetUp() override {
        testsupport::Mode12::SetUp();
        background = screentest::background(12);
    }
    Planes background;
};

}  // namespace cursortest
