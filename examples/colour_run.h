// A horizontal run of one colour drawn with LinePixel, for the guide's
// frames and shapes.
#pragma once

#include <cstdint>
#include <cstring>

#include "grlibpcx.h"

namespace examples {

// A run of w pixels (at least 1) of colour c from (x, y) on, in lines of the
// bytes the BIOS keeps at 0040:004A (up to 256). LinePixel takes four plane
// rows; here each is all ones or all zeros, as colour c has bit k or not.
// The masks say which pixels of the first and the last display byte belong
// to the run; a run within one byte has the two masks together.
inline void colourRun(int16_t x, int16_t y, int16_t w, uint8_t c) {
    constexpr int16_t rowBytes = 257;  // the widest line, and the byte a shift may read past it
    uint8_t rows[4][rowBytes];
    for (int k = 0; k < 4; ++k) std::memset(rows[k], (c >> k & 1) ? 0xFF : 0x00, rowBytes);
    const int at = x & 7;
    auto begMask = static_cast<uint8_t>(0xFF >> at);
    auto fullByte = static_cast<int16_t>((w - (8 - at)) >> 3);
    auto endMask = static_cast<uint8_t>(0xFF << (8 - ((x + w) & 7)));
    if (w < 8 - at) {
        begMask &= endMask;
        fullByte = 0;
        endMask = 0;
    }
    grlibpcx::LinePixel(&rows[0][0], rowBytes, 0, begMask, fullByte, endMask,
                        static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

}  // namespace examples
