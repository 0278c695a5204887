// The video BIOS's character generator: glyphs of the 256 characters of code
// page 866 (0x00-0x1F and 0x7F as the PC's pictures) in cells 8 dots wide,
// from Terminus Font (font_glyphs.cpp, made by tools/bios_font.py). The mode
// sets load them into plane 2; interrupt 0x10's font services and the
// graphics modes' text read them here.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

// `height` rows a glyph, one byte a row from the top, bit 7 the leftmost
// dot; the glyphs in character order.
struct BiosFont {
    int height;
    std::span<const uint8_t> glyphs;  // 256 x height bytes

    std::span<const uint8_t> glyph(uint8_t character) const {
        return glyphs.subspan(static_cast<size_t>(character) * static_cast<size_t>(height),
                              static_cast<size_t>(height));
    }
};

extern const BiosFont font8x16;  // the VGA's text modes
extern const BiosFont font8x14;  // the EGA's 350-line modes
extern const BiosFont font8x8;   // the 200-line modes, and 50-line text

}  // namespace pc
