#include "pcxtool/picture_palette.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "pcx_encoder/pcx_encoder.h"

namespace pcxtool {

PictureColours pictureColours(const grlibpcx::PCXheader& h) {
    PictureColours colours{};
    colours.standard =
        std::all_of(std::begin(h.clrma), std::end(h.clrma), [](uint8_t v) { return v == 0; });
    std::memcpy(colours.rgb, colours.standard ? pcxencoder::standardColours : h.clrma,
                sizeof colours.rgb);
    return colours;
}

}  // namespace pcxtool
