// Reference models of what the graphics calls draw, written from the rules
// bgi.h states rather than from the way the calls compute them: a line's
// pixels in closed form, an ellipse's as the set the midpoint rule defines,
// a screen kept as one colour a pixel and compared with display memory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bgi.h"
#include "display_support.h"
#include "machine/machine.h"
#include "machine_fixture.h"

namespace graphicsmodel {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// One colour a pixel of a page of `height` lines, 80 bytes a line, starting
// at byte `base` of display memory.
struct Screen {
    int width = 640, height = 480;
    std::vector<uint8_t> colour;

    uint8_t& at(int x, int y) { return colour[static_cast<size_t>(y * width + x)]; }
    uint8_t at(int x, int y) const { return colour[static_cast<size_t>(y * width + x)]; }
    bool on(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

inline Screen readScreen(int height = 480, uint16_t base = 0) {
    Screen s;
    s.height = height;
    s.colour.resize(static_cast<size_t>(s.width * height));
    const auto& planes = pc::vga().planes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const size_t offset = static_cast<size_t>(base + y * 80 + x / 8) & 0xFFFF;
            int c = 0;
            for (int p = 0; p < 4; ++p)
                c |= (planes[static_cast<size_t>(p)][offset] >> (7 - x % 8) & 1) << p;
            s.at(x, y) = static_cast<uint8_t>(c);
        }
    return s;
}

// The screen's colours into display memory, straight into the planes.
inline void writeScreen(const Screen& s, uint16_t base = 0) {
    auto& planes = pc::vga().planes;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const size_t offset = static_cast<size_t>(base + y * 80 + x / 8) & 0xFFFF;
            const auto bit = static_cast<uint8_t>(0x80 >> x % 8);
            for (size_t p = 0; p < 4; ++p) {
                uint8_t& b = planes[p][offset];
                b = static_cast<uint8_t>(s.at(x, y) >> p & 1 ? b | bit : b & ~bit);
            }
        }
}

// A background of every colour on every pixel's diagonal, and display
// memory off the screen left as a generator's bytes, so that a stray write shows.
inline void fillBackground(int height = 480) {
    displaytest::fillBackground(11);
    auto& planes = pc::vga().planes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 640; ++x) {
            const int c = (x / 3 + 5 * y) & 15;
            const size_t offset = static_cast<size_t>(y * 80 + x / 8);
            for (int p = 0; p < 4; ++p) {
                uint8_t& b = planes[static_cast<size_t>(p)][offset];
                const auto bit = static_cast<uint8_t>(0x80 >> x % 8);
                b = static_cast<uint8_t>(c >> p & 1 ? b | bit : b & ~bit);
            }
        }
}

// The first pixel where the screen differs from the model, or "".
inline std::string firstDifference(const Screen& expected, const Screen& actual) {
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (expected.at(x, y) != actual.at(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                       std::to_string(expected.at(x, y)) + ", drawn " +
                       std::to_string(actual.at(x, y));
    return "";
}

// Display memory beyond the page's lines as it was.
inline bool offScreenUnchanged(const displaytest::Planes& before, int height = 480) {
    const auto& planes = pc::vga().planes;
    for (size_t p = 0; p < 4; ++p)
        for (size_t i = static_cast<size_t>(height * 80); i < planes[p].size(); ++i)
            if (planes[p][i] != before[p][i]) return false;
    return true;
}

inline int64_t floorDiv(int64_t n, int64_t d) { return n / d - (n % d != 0 && (n < 0) != (d < 0)); }

// The i-th pixel of a line from (x0, y0) to (x1, y1): along the longer axis
// i steps, across it the nearest to i * minor / major, ties to the start.
inline std::vector<Pixel> linePixels(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const int major = std::max(dx, dy), minor = std::min(dx, dy);
    std::vector<Pixel> out;
    for (int i = 0; i <= major; ++i) {
        const int across =
            major == 0 ? 0 : static_cast<int>(floorDiv(2LL * i * minor + major - 1, 2LL * major));
        out.push_back(dx >= dy ? Pixel{x0 + sx * i, y0 + sy * across}
                               : Pixel{x0 + sx * across, y0 + sy * i});
    }
    return out;
}

// A line under a pattern, thick or not: the pixels it draws.
inline std::vector<Pixel> styledLine(int x0, int y0, int x1, int y1, uint16_t pattern, bool thick) {
    const std::vector<Pixel> thin = linePixels(x0, y0, x1, y1);
    const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
    std::vector<Pixel> out;
    for (size_t i = 0; i < thin.size(); ++i) {
        if (!(pattern >> (15 - i % 16) & 1)) continue;
        for (int k = thick ? -1 : 0; k <= (thick ? 1 : 0); ++k)
            out.push_back(xMajor ? Pixel{thin[i].first, thin[i].second + k}
                                 : Pixel{thin[i].first + k, thin[i].second});
    }
    return out;
}

// Four times the ellipse's equation b^2 x^2 + a^2 y^2 - a^2 b^2 at
// (x / 2, y / 2): half-pixel points in whole numbers.
inline int64_t ellipseAtHalves(int64_t a, int64_t b, int64_t x2, int64_t y2) {
    return b * b * x2 * x2 + a * a * y2 * y2 - 4 * a * a * b * b;
}

// The first quarter (x, y >= 0, y up) of the midpoint ellipse as a set: in a
// column where the curve is flat its row, the least y with the curve at or
// below y + 1/2; in a row where it is steep the like column. Flat: at most 45
// degrees at the pixel (b^2 x <= a^2 y) or at the exact crossing
// ((a^2 + b^2) x^2 <= a^4); steep alike.
inline PixelSet ellipseQuarter(int a, int b) {
    PixelSet out;
    const int64_t a2 = int64_t{a} * a, b2 = int64_t{b} * b;
    for (int64_t x = 0; x <= a; ++x) {
        int64_t y = 0;
        while (y < b && ellipseAtHalves(a, b, 2 * x, 2 * y + 1) < 0) ++y;
        if (b2 * x <= a2 * y || (a2 + b2) * x * x <= a2 * a2) out.insert({int(x), int(y)});
    }
    for (int64_t y = 0; y <= b; ++y) {
        int64_t x = 0;
        while (x < a && ellipseAtHalves(a, b, 2 * x + 1, 2 * y) < 0) ++x;
        if (a2 * y <= b2 * x || (a2 + b2) * y * y <= b2 * b2) out.insert({int(x), int(y)});
    }
    return out;
}

// The whole ellipse about (cx, cy) on the screen (y down).
inline PixelSet ellipsePixels(int cx, int cy, int a, int b) {
    PixelSet out;
    for (const Pixel& q : ellipseQuarter(a, b))
        for (int sx : {1, -1})
            for (int sy : {1, -1}) out.insert({cx + sx * q.first, cy - sy * q.second});
    return out;
}

// Thick: each pixel with its neighbours above and below where the curve is
// flat (b^2 |x| <= a^2 |y|), beside it where steep.
inline PixelSet thicken(const PixelSet& thin, int cx, int cy, int a, int b) {
    PixelSet out;
    for (const Pixel& p : thin) {
        const int64_t x = std::abs(p.first - cx), y = std::abs(p.second - cy);
        const bool flat = int64_t{b} * b * x <= int64_t{a} * a * y;
        out.insert(p);
        out.insert(flat ? Pixel{p.first, p.second - 1} : Pixel{p.first - 1, p.second});
        out.insert(flat ? Pixel{p.first, p.second + 1} : Pixel{p.first + 1, p.second});
    }
    return out;
}

// Pixels drawn in one colour, copied or XORed, within a clipping rectangle.
inline void paint(Screen& s, const PixelSet& pixels, int colour, bool xorWrite, int left, int top,
                  int right, int bottom) {
    for (const Pixel& p : pixels)
        if (p.first >= left && p.first <= right && p.second >= top && p.second <= bottom &&
            s.on(p.first, p.second))
            s.at(p.first, p.second) =
                static_cast<uint8_t>(xorWrite ? s.at(p.first, p.second) ^ colour : colour);
}

// The fill patterns as the reference lists them.
inline constexpr uint8_t fillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0},
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
};

// What a fill of `pattern` in `colour` makes of screen pixel (x, y).
inline uint8_t filled(const uint8_t* pattern, int colour, int x, int y) {
    return pattern[y % 8] & (0x80 >> x % 8) ? static_cast<uint8_t>(colour) : 0;
}

// Test names: each case's own.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Graphics open in VGAHI on a machine whose bus takes no time.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::quietMachine(testsupport::instantFrames);
        testsupport::openGraphics();
        fillBackground();
    }
};

}  // namespace graphicsmodel
