// DAC contents the video tests compare with.
#pragma once

#include <array>
#include <cstdint>

#include "machine/machine.h"

namespace dactest {

using Rgb = std::array<uint8_t, 3>;

inline pc::Vga& vga() { return pc::vga(); }

// The 64-colour table the mode set loads: register bits rgbRGB (bit 5 down to bit 0).
inline Rgb modeSetColour(int i) {
    const auto bit = [i](int b) { return (i >> b) & 1; };
    return {static_cast<uint8_t>(0x2A * bit(2) + 0x15 * bit(5)),
            static_cast<uint8_t>(0x2A * bit(1) + 0x15 * bit(4)),
            static_cast<uint8_t>(0x2A * bit(0) + 0x15 * bit(3))};
}

// A distinct, recognisable colour for each DAC register.
inline Rgb marker(int i) {
    return {static_cast<uint8_t>(i & 0x3F), static_cast<uint8_t>((i >> 2) & 0x3F),
            static_cast<uint8_t>((i * 7) & 0x3F)};
}

}  // namespace dactest
