// Display memory seen directly in the machine: a background whose planes all
// differ, so that a swapped or missed plane shows, the four planes taken as
// a whole, and the colour of one pixel.
#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "vga/vga.h"

namespace displaytest {

using Planes = decltype(pc::Vga::planes);

// Every byte of every plane set from a generator, different in each plane.
inline void fillBackground(uint32_t seed) {
    Planes& planes = pc::vga().planes;
    for (auto& plane : planes)
        for (uint8_t& byte : plane) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
}

inline Planes displayPlanes() { return pc::vga().planes; }

// Colour 0 to 15 of pixel (x, y) in lines of `columns` bytes.
inline int pixelOf(const Planes& planes, int x, int y, int columns = 80) {
    const size_t offset = static_cast<size_t>(y * columns + x / 8) & 0xFFFF;
    int colour = 0;
    for (int p = 0; p < 4; ++p)
        colour |= (planes[static_cast<size_t>(p)][offset] >> (7 - x % 8) & 1) << p;
    return colour;
}

}  // namespace displaytest
