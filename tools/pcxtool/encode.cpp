// pcxtool encode. A PNG's rows are read once into one colour key a pixel
// (its palette index, or the number of its colour in the order of first
// use); the numbering of the picture's 16 colours is settled when every
// pixel has been seen, and the rows are then encoded through it.
#include "pcxtool/encode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "pcx_encoder/pcx_encoder.h"
#include "pcxtool/commands.h"
#include "pcxtool/output_file.h"
#include "pcxtool/picture_file.h"
#include "pcxtool/png_input.h"
#include "pcxtool/standard_mapping.h"

namespace pcxtool {

namespace {

constexpr int colourCount = 16;
constexpr int pcxVersion = 5;  // the version that says the header holds a palette
constexpr int colourPalette = 1;
constexpr uint8_t transparentKey = 16;  // the key of a fully transparent pixel of an RGB PNG
constexpr uint8_t unseen = 0xFF, beyondSixteen = 0xFE;

using Rgb = std::array<uint8_t, 3>;

// The colours the pixels' keys stand for, gathered as the rows come.
struct Colours {
    // RGB PNGs: keys 0-15 in the order of first use, then how many there are
    // in all; the key of each 24-bit colour.
    std::vector<Rgb> used;
    size_t distinct = 0;
    std::vector<uint8_t> keyOf;
    bool transparentUsed = false;
    // Indexed PNGs: which entries the pixels use.
    std::array<bool, 256> entryUsed{};
};

// What the pixels become: colour number by key, and the header's palette.
struct Numbering {
    std::array<uint8_t, 256> number{};
    uint8_t palette[48] = {};
};

std::string tooManyColours(size_t count) {
    return "has " + std::to_string(count) +
           " colours, more than the 16 a picture holds: --palette standard maps them to the "
           "standard EGA/VGA colours (--dither spreads the difference)";
}

void setColour(Numbering& n, int number, const uint8_t* rgb) {
    std::memcpy(&n.palette[3 * number], rgb, 3);
}

// Opaque colours numbered in order into the numbers left free by the
// transparent pixels' colour, which is black.
void numberInOrder(Numbering& n, const std::vector<std::pair<int, Rgb>>& keys, bool transparentUsed,
                   int transparent) {
    int next = 0;
    for (const auto& [key, rgb] : keys) {
        if (transparentUsed && next == transparent) ++next;
        n.number[static_cast<size_t>(key)] = static_cast<uint8_t>(next);
        setColour(n, next, rgb.data());
        ++next;
    }
}

int standardNumber(const Rgb& c) {
    for (int i = 0; i < colourCount; ++i)
        if (std::equal(c.begin(), c.end(), &pcxencoder::standardColours[3 * i])) return i;
    return -1;
}

Numbering numberRgb(const Colours& c, int transparent) {
    Numbering n;
    n.number[transparentKey] = static_cast<uint8_t>(transparent);
    const bool standard = c.distinct <= colourCount &&
                          std::all_of(c.used.begin(), c.used.end(),
                                      [](const Rgb& u) { return standardNumber(u) >= 0; });
    if (standard) {
        for (size_t k = 0; k < c.used.size(); ++k)
            n.number[k] = static_cast<uint8_t>(standardNumber(c.used[k]));
        std::memcpy(n.palette, pcxencoder::standardColours, sizeof n.palette);
        return n;
    }
    const size_t count = c.distinct + (c.transparentUsed ? 1 : 0);
    if (count > colourCount) throw Failure{tooManyColours(count)};
    std::vector<std::pair<int, Rgb>> keys;
    for (size_t k = 0; k < c.used.size(); ++k) keys.push_back({static_cast<int>(k), c.used[k]});
    numberInOrder(n, keys, c.transparentUsed, transparent);
    return n;
}

Numbering numberIndexed(const Colours& c, const PngImage& png, int transparent) {
    std::vector<std::pair<int, Rgb>> opaque;
    bool transparentUsed = false;
    for (int i = 0; i < 256; ++i) {
        if (!c.entryUsed[static_cast<size_t>(i)]) continue;
        if (png.alpha[static_cast<size_t>(i)] == 0) {
            transparentUsed = true;
            continue;
        }
        opaque.push_back({i, {png.palette[3 * i], png.palette[3 * i + 1], png.palette[3 * i + 2]}});
    }
    const size_t count = opaque.size() + (transparentUsed ? 1 : 0);
    if (count > colourCount) throw Failure{tooManyColours(count)};
    Numbering n;
    for (int i = 0; i < 256; ++i)
        if (png.alpha[static_cast<size_t>(i)] == 0)
            n.number[static_cast<size_t>(i)] = static_cast<uint8_t>(transparent);
    // The palette's order kept, entry i colour i, where every entry used lies
    // among the first 16 and the transparent pixels' colour is none of them.
    const bool kept = std::all_of(opaque.begin(), opaque.end(), [&](const auto& e) {
        return e.first < colourCount && !(transparentUsed && e.first == transparent);
    });
    if (!kept) {
        numberInOrder(n, opaque, transparentUsed, transparent);
        return n;
    }
    for (int i = 0; i < colourCount; ++i) setColour(n, i, &png.palette[3 * i]);
    for (const auto& e : opaque)
        n.number[static_cast<size_t>(e.first)] = static_cast<uint8_t>(e.first);
    return n;
}

// The key of each pixel of an RGB row, gathering its colours.
void keyRgbRow(Colours& c, const uint8_t* rgba, uint8_t* keys, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        if (rgba[3] == 0) {
            c.transparentUsed = true;
            keys[x] = transparentKey;
            continue;
        }
        uint8_t& key = c.keyOf[static_cast<size_t>(rgba[0]) << 16 | rgba[1] << 8 | rgba[2]];
        if (key == unseen) {
            ++c.distinct;
            if (c.used.size() < colourCount) {
                key = static_cast<uint8_t>(c.used.size());
                c.used.push_back({rgba[0], rgba[1], rgba[2]});
            } else {
                key = beyondSixteen;
            }
        }
        keys[x] = key;
    }
}

// An indexed row as red, green, blue and alpha, for the standard palette.
void expandIndexed(const PngImage& png, const uint8_t* indexes, uint8_t* rgba, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const size_t i = indexes[x];
        std::memcpy(rgba, &png.palette[3 * i], 3);
        rgba[3] = png.alpha[i];
    }
}

}  // namespace

std::vector<uint8_t> encodePng(const std::vector<uint8_t>& bytes, const EncodeOptions& o) {
    PngImage png;
    Colours colours;
    std::vector<uint8_t> keys, expanded;
    std::unique_ptr<StandardMapping> mapping;
    try {
        readPng(
            bytes,
            [&](const PngImage& image) {
                png = image;
                // Entries past the palette's end are black and opaque.
                png.palette.resize(3 * 256, 0);
                png.alpha.resize(256, 255);
                if (o.x1 + png.width - 1 > largestSide || o.y1 + png.height - 1 > largestSide)
                    throw Failure{"at (" + std::to_string(o.x1) + ", " + std::to_string(o.y1) +
                                  ") the picture's " + std::to_string(png.width) + " x " +
                                  std::to_string(png.height) +
                                  " pixels reach past 32767, the last column and row a header "
                                  "can name"};
                keys.reserve(static_cast<size_t>(png.width) * static_cast<size_t>(png.height));
                if (o.standardPalette) {
                    mapping = std::make_unique<StandardMapping>(
                        png.width, o.dither, static_cast<uint8_t>(o.transparent));
                    if (png.indexed) expanded.resize(4 * static_cast<size_t>(png.width));
                } else if (!png.indexed) {
                    colours.keyOf.assign(size_t{1} << 24, unseen);
                }
            },
            [&](int, const uint8_t* pixels) {
                const size_t at = keys.size();
                keys.resize(at + static_cast<size_t>(png.width));
                if (mapping) {
                    if (png.indexed) expandIndexed(png, pixels, expanded.data(), png.width);
                    mapping->mapRow(png.indexed ? expanded.data() : pixels, &keys[at]);
                } else if (png.indexed) {
                    std::memcpy(&keys[at], pixels, static_cast<size_t>(png.width));
                    for (int x = 0; x < png.width; ++x) colours.entryUsed[pixels[x]] = true;
                } else {
                    keyRgbRow(colours, pixels, &keys[at], png.width);
                }
            });
    } catch (const std::bad_alloc&) {
        throw Failure{"not enough memory for the picture"};
    }

    Numbering numbering;
    if (mapping) {
        for (int i = 0; i < colourCount; ++i)
            numbering.number[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        std::memcpy(numbering.palette, pcxencoder::standardColours, sizeof numbering.palette);
    } else {
        numbering = png.indexed ? numberIndexed(colours, png, o.transparent)
                                : numberRgb(colours, o.transparent);
    }
    const pcxencoder::PictureFields fields{.width = png.width,
                                           .height = png.height,
                                           .palette = numbering.palette,
                                           .screenWidth = 640,
                                           .screenHeight = 480,
                                           .version = pcxVersion,
                                           .x1 = o.x1,
                                           .y1 = o.y1,
                                           .evenLineBytes = true,
                                           .paletteInfo = colourPalette};
    std::vector<uint8_t> out, line(static_cast<size_t>(png.width)), rows;
    try {
        pcxencoder::putHeader(out, fields);
        for (size_t at = 0; at < keys.size(); at += line.size()) {
            for (size_t x = 0; x < line.size(); ++x) line[x] = numbering.number[keys[at + x]];
            pcxencoder::encodeLine(out, line.data(), fields, rows);
        }
    } catch (const std::bad_alloc&) {
        throw Failure{"not enough memory for the picture"};
    }
    return out;
}

int encode(const std::string& in, const std::string& out, const EncodeOptions& options) {
    refuseWritingInput(out, in, "the input " + in);
    const std::vector<uint8_t> pcx = encodePng(readPicture(in), options);
    writeBytes(out, pcx);
    return 0;
}

int parseTransparent(const std::string& text) {
    const std::vector<int32_t> v = parseNumbers("--transparent", text, {"N"});
    if (v[0] < 0 || v[0] >= colourCount)
        throw Failure{"--transparent wants a colour from 0 to 15, not " + text};
    return v[0];
}

void parseCorner(const std::string& text, int& x, int& y) {
    const std::vector<int32_t> v = parseNumbers("--at", text, {"X", "Y"});
    if (v[0] < 0 || v[1] < 0) throw Failure{"--at wants X,Y of 0 or more, not " + text};
    x = v[0];
    y = v[1];
}

}  // namespace pcxtool
