#include "pcxtool/standard_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "pcx_encoder/pcx_encoder.h"

namespace pcxtool {

namespace {

constexpr uint8_t unknownColour = 0xFF;

struct Lab {
    double l, a, b;
};

double linear(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double labF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

// sRGB to CIELAB through linear light and XYZ, relative to the D65 white.
Lab labOf(uint8_t red, uint8_t green, uint8_t blue) {
    const double r = linear(red), g = linear(green), b = linear(blue);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labF(x), fy = labF(y), fz = labF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

const std::array<Lab, 16>& standardLab() {
    static const std::array<Lab, 16> lab = [] {
        std::array<Lab, 16> l{};
        const uint8_t* c = pcxencoder::standardColours;
        for (size_t i = 0; i < 16; ++i) l[i] = labOf(c[3 * i], c[3 * i + 1], c[3 * i + 2]);
        return l;
    }();
    return lab;
}

uint8_t clampByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

StandardMapping::StandardMapping(int width, int height, bool dither, uint8_t transparent,
                                 bool reserved)
    : width_(width),
      dither_(dither),
      transparent_(transparent),
      reserved_(reserved),
      nearest_(uint64_t(width) * uint64_t(height), unknownColour) {
    if (dither_) {
        thisRow_.assign(3 * static_cast<size_t>(width + 2), 0);
        nextRow_.assign(3 * static_cast<size_t>(width + 2), 0);
    }
}

uint8_t StandardMapping::nearest(uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t& known = nearest_[uint32_t{red} << 16 | green << 8 | blue];
    if (known != unknownColour) return known;
    const Lab p = labOf(red, green, blue);
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < 16; ++i) {
        if (reserved_ && i == transparent_) continue;
        const Lab& s = standardLab()[i];
        const double d =
            (p.l - s.l) * (p.l - s.l) + (p.a - s.a) * (p.a - s.a) + (p.b - s.b) * (p.b - s.b);
        if (d < best) {
            best = d;
            known = static_cast<uint8_t>(i);
        }
    }
    return known;
}

void StandardMapping::mapRow(const uint8_t* rgba, uint8_t* colours) {
    if (!dither_) {
        for (int x = 0; x < width_; ++x, rgba += 4)
            colours[x] = rgba[3] == 0 ? transparent_ : nearest(rgba[0], rgba[1], rgba[2]);
        return;
    }
    std::swap(thisRow_, nextRow_);
    std::fill(nextRow_.begin(), nextRow_.end(), 0);
    for (int x = 0; x < width_; ++x, rgba += 4) {
        if (rgba[3] == 0) {
            colours[x] = transparent_;  // no colour to owe the neighbours
            continue;
        }
        const size_t at = 3 * static_cast<size_t>(x + 1);
        uint8_t want[3];
        for (size_t c = 0; c < 3; ++c) want[c] = clampByte(rgba[c] + thisRow_[at + c] / 16);
        const uint8_t chosen = nearest(want[0], want[1], want[2]);
        colours[x] = chosen;
        for (size_t c = 0; c < 3; ++c) {
            const int32_t error = want[c] - pcxencoder::standardColours[3 * chosen + c];
            thisRow_[at + 3 + c] += error * 7;
            nextRow_[at - 3 + c] += error * 3;
            nextRow_[at + c] += error * 5;
            nextRow_[at + 3 + c] += error;
        }
    }
}

}  // namespace pcxtool
