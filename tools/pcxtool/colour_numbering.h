// How a PNG's colours become a picture's 16: the colours its pixels use,
// gathered row by row, then the colour number each pixel's key takes and
// the header's palette. Fully transparent pixels take a colour of their own
// that no opaque pixel takes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pcxtool/colour_bytes.h"
#include "pcxtool/png_input.h"

namespace pcxtool {

inline constexpr int colourCount = 16;

using Rgb = std::array<uint8_t, 3>;

// The colours the pixels use. An indexed PNG's key of a pixel is its
// palette index; an RGB PNG's opaque colours are keys 0-15 in the order of
// first use, and its fully transparent pixels key 16.
class ColourUse {
public:
    explicit ColourUse(const PngImage& png);

    // One row as readPng gives it.
    void add(const uint8_t* pixels);
    // The key of each pixel of a row whose colours were added.
    void keys(const uint8_t* pixels, uint8_t* keys) const;

    const PngImage& png() const { return png_; }
    // Indexed: which entries the pixels use.
    const std::array<bool, 256>& entriesUsed() const { return entryUsed_; }
    // RGB: the colours of keys 0-15, how many colours there are in all, and
    // whether any pixel is fully transparent.
    const std::vector<Rgb>& firstColours() const { return used_; }
    size_t distinct() const { return distinct_; }
    bool transparentUsed() const { return transparentUsed_; }

private:
    PngImage png_;
    std::array<bool, 256> entryUsed_{};
    std::vector<Rgb> used_;
    size_t distinct_ = 0;
    ColourBytes keyOf_;
    bool transparentUsed_ = false;
};

// What the pixels become: colour number by key, and the header's palette.
struct Numbering {
    std::array<uint8_t, 256> number{};
    uint8_t palette[48] = {};
};

// The numbering of the colours `use` gathered, the transparent pixels'
// colour `transparent`: an indexed PNG's palette order kept where the
// entries used lie among the first 16, an RGB PNG's standard colours as
// their standard numbers, otherwise the colours in order. A palette all
// zero, which readers take for the standard colours, gets white in a
// colour no pixel takes. Throws Failure for more colours than 16.
Numbering numberColours(const ColourUse& use, int transparent);

}  // namespace pcxtool
