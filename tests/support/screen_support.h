// Display memory as the cursor and pointer tests compare it: pixels set by
// colour number in a copy of the planes, and where display memory differs
// from such a copy, the part the 640 x 480 picture does not show included.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "display_support.h"
#include "machine/machine.h"

namespace screentest {

using displaytest::pixelOf;
using displaytest::Planes;
constexpr int screenW = 640, screenH = 480, lineBytes = 80;

inline void setPixel(Planes& planes, int x, int y, int c) {
    for (int p = 0; p < 4; ++p) {
        uint8_t& b = planes[p][y * lineBytes + x / 8];
        const uint8_t bit = static_cast<uint8_t>(0x80 >> x % 8);
        b = static_cast<uint8_t>(c >> p & 1 ? b | bit : b & ~bit);
    }
}

// A background whose planes all differ, in display memory and as the copy returned.
inline Planes background(uint32_t seed) {
    displaytest::fillBackground(seed);
    return displaytest::displayPlanes();
}

// The first pixel where display memory differs from `expected`, as text, or
// "" when all 64 KB of every plane agree.
inline std::string firstDifference(const Planes& expected) {
    const auto& planes = pc::vga().planes;
    if (std::memcmp(planes.data(), expected.data(), sizeof planes) == 0) return "";
    for (int p = 0; p < 4; ++p)
        for (size_t i = 0; i < expected[p].size(); ++i)
            if (planes[p][i] != expected[p][i]) {
                if (i >= static_cast<size_t>(lineBytes * screenH))
                    return "off-screen byte " + std::to_string(i) + " of plane " +
                           std::to_string(p);
                const int y = static_cast<int>(i) / lineBytes,
                          x = static_cast<int>(i) % lineBytes * 8;
                return "plane " + std::to_string(p) + " at (" + std::to_string(x) + ".." +
                       std::to_string(x + 7) + ", " + std::to_string(y) + ")";
            }
    return "";
}

}  // namespace screentest
