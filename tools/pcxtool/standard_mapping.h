// Pixels of any colour mapped to the 16 standard EGA/VGA colours: each to
// the nearest of them in CIELAB (CIE76 colour difference, the Euclidean
// distance of L*, a*, b* computed from sRGB under the D65 white), or with
// Floyd-Steinberg error diffusion, which spreads what each pixel lacks over
// its neighbours to the right and below.
#pragma once

#include <cstdint>
#include <vector>

#include "pcxtool/colour_bytes.h"

namespace pcxtool {

class StandardMapping {
public:
    // For `height` rows of `width` pixels; `dither` for error diffusion; fully
    // transparent pixels take colour `transparent`, and with `reserved` no
    // other pixel does.
    StandardMapping(int width, int height, bool dither, uint8_t transparent, bool reserved);

    // One row of red, green, blue, alpha pixels, from the top, into colour numbers.
    void mapRow(const uint8_t* rgba, uint8_t* colours);

    // The nearest standard colour to an 8-bit sRGB colour (not the reserved one).
    uint8_t nearest(uint8_t red, uint8_t green, uint8_t blue);

private:
    int width_;
    bool dither_;
    uint8_t transparent_;
    bool reserved_;
    ColourBytes nearest_;  // unknownColour until computed
    // The error owed to this row and the next, in sixteenths, three a pixel
    // with one pixel of room at each end.
    std::vector<int32_t> thisRow_, nextRow_;
};

}  // namespace pcxtool
