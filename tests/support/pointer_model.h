// The mouse driver's calls and its graphics pointer as the tests model it:
// on a page of display memory, each pixel under the 16 x 16 shape (colour
// AND screen mask) XOR cursor mask in every plane, bit 15 of a row word the
// leftmost pixel, cut at the screen's edges.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dos.h"
#include "screen_support.h"

namespace pointertest {

using screentest::Planes;

inline dos::Regs mouseCall(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                           uint8_t* esdx = nullptr) {
    return dos::int86(0x33, ax, bx, cx, dx, esdx);
}

struct PointerShape {
    int16_t hotX = 0, hotY = 0;
    std::array<uint16_t, 16> screen{}, cursor{};
};

// Service 9 with the shape's masks as the 32 little-endian words it takes.
inline void setShape(const PointerShape& s) {
    std::vector<uint8_t> words;
    for (const auto* masks : {&s.screen, &s.cursor})
        for (uint16_t w : *masks) {
            words.push_back(static_cast<uint8_t>(w));
            words.push_back(static_cast<uint8_t>(w >> 8));
        }
    mouseCall(0x09, static_cast<uint16_t>(s.hotX), static_cast<uint16_t>(s.hotY), 0, words.data());
}

// The colour of pixel `bit` (0 the leftmost) of the byte at `offset`.
inline int pixelAt(const Planes& planes, size_t offset, int bit) {
    int c = 0;
    for (int p = 0; p < 4; ++p) c |= (planes[static_cast<size_t>(p)][offset] >> (7 - bit) & 1) << p;
    return c;
}

inline void setPixelAt(Planes& planes, size_t offset, int bit, int c) {
    for (int p = 0; p < 4; ++p) {
        uint8_t& b = planes[static_cast<size_t>(p)][offset];
        const auto mask = static_cast<uint8_t>(0x80 >> bit);
        b = static_cast<uint8_t>(c >> p & 1 ? b | mask : b & ~mask);
    }
}

// The page at `start`, `lines` of 80 bytes, with the pointer at (x, y).
inline Planes withPointer(const Planes& background, const PointerShape& s, int x, int y,
                          size_t start = 0, int lines = screentest::screenH) {
    Planes screen = background;
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            const int sx = x - s.hotX + col, sy = y - s.hotY + row;
            if (sx < 0 || sy < 0 || sx >= screentest::screenW || sy >= lines) continue;
            const size_t offset = start + static_cast<size_t>(sy * screentest::lineBytes + sx / 8);
            const int keep = s.screen[row] >> (15 - col) & 1,
                      flip = s.cursor[row] >> (15 - col) & 1;
            const int c = pixelAt(background, offset, sx % 8);
            setPixelAt(screen, offset, sx % 8, (keep ? c : 0) ^ (flip ? 15 : 0));
        }
    return screen;
}

}  // namespace pointertest
