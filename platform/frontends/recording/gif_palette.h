// The colour table of one GIF frame, made from the frame's own RGB pixels, so
// that colours the DAC changed within the frame (a register rewritten line by
// line) are kept as they were shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

// A GIF colour table holds at most 256 colours.
inline constexpr size_t gifTableColours = 256;

struct GifPalette {
    std::vector<uint32_t> colours;  // 0x00RRGGBB, at most 256, the most used first
    std::vector<uint8_t> indexes;   // one a pixel, into `colours`
    bool approximated = false;      // some pixels took the nearest colour of the table
};

// Every colour of the pixels exactly when there are at most 256 of them.
// Otherwise the 256 most used (of as many uses, the lower 0xRRGGBB first)
// are kept exactly and every other colour takes the nearest of them (by the
// distance in RGB; of as near ones, the more used).
GifPalette gifPalette(const uint32_t* pixels, size_t count);

}  // namespace pc
